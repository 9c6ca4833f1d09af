#pragma once

#include "Core/Settings/LatShortcuts.h"
#include "SettingsWindow/SettingsDivider.h"
#include "SettingsWindow/SettingsGroup.h"
#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SettingsRow.h"
#include "SettingsWindow/SettingsToggleRow.h"
#include "SettingsWindow/ShortcutCombosButton.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class KeyCombo;
class LatSegmentedPicker;
class SettingsPillButton;
class ShortcutEditorPopup;

// The Shortcuts page of the settings window.
QWidget* latShortcutsPage();

// The page: the modifier set, the way back to the default shortcuts, one group per shortcut
// group with a row per action (a click on its combinations opens the editor beside it), the
// up-and-down switch, and the workspace shortcuts for reference. Everything follows the
// shared store at once; the page writes `modKey`, clears `shortcutOverrides` and stores
// `focusVerticalSwitchesWorkspace`, only when the user acts. At most one editor is open.
class ShortcutsSettingsView : public SettingsPage
{
    Q_OBJECT
public:
    explicit ShortcutsSettingsView(QWidget* parent = nullptr);
    ~ShortcutsSettingsView() override;

    // "Focus", "Move", "Size", "Windows"; every other name is "Stacks".
    static QString groupTitle(const QString& name);
    static QString focusFooter(const LatSettings& settings);
    // "1" below two workspaces, else "1", "…", and min(count, 9).
    static QStringList workspaceRange(qint64 count);
    static QString notUsedInCanvas();
    static QString needsWorkspaces();
    // The title of an action's row: with " (not used in Canvas)" when it is dimmed.
    static QString rowTitle(const LatShortcutAction& action, const LatSettings& settings);
    static bool rowDimmed(const LatShortcutAction& action, const LatSettings& settings);
    // The modifier sets in segment order: ⌥, ⌃⌥, ⌘⌥.
    static QList<LatSettings::ModKey> modKeys();

    static constexpr qreal dimmedOpacity = 0.45;

    LatSegmentedPicker* modPicker() const { return m_modPicker; }
    SettingsRow* changedRow() const { return m_changedRow; }
    SettingsPillButton* resetAllButton() const { return m_resetAll; }
    SettingsGroup* group(const QString& name) const { return m_groups.value(name); }
    SettingsRow* actionRow(const QString& id) const { return m_rows.value(id); }
    ShortcutCombosButton* combosButton(const QString& id) const { return m_buttons.value(id); }
    SettingsToggleRow* upDownRow() const { return m_upDownRow; }
    SettingsGroup* workspacesGroup() const { return m_workspaces; }
    SettingsRow* goToWorkspaceRow() const { return m_goToRow; }
    SettingsRow* moveToWorkspaceRow() const { return m_moveToRow; }
    // The opacity a widget is drawn at by this page (1 without a dimming of its own).
    static qreal drawnOpacity(const QWidget* widget);

    // The action whose editor is open, and that editor's popup.
    std::optional<QString> editing() const { return m_editing; }
    ShortcutEditorPopup* editorPopup() const;
    // Opens the editor of an action beside its row, closing any other first.
    void openEditor(const QString& id);
    void closeEditor();

signals:
    void editingChanged();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void popupHidden(ShortcutEditorPopup* popup);
    // A press outside the open editor's popup: on another action's combinations it opens that
    // action's editor (true); anywhere else it is left to close the popup.
    bool pressOutsideEditor(const QPoint& global);

    std::optional<LatSettings> m_shown; // what the page last showed
    LatSegmentedPicker* m_modPicker;
    SettingsDivider* m_changedDivider;
    SettingsRow* m_changedRow;
    SettingsPillButton* m_resetAll;
    QHash<QString, SettingsGroup*> m_groups;
    QHash<QString, SettingsRow*> m_rows;
    QHash<QString, ShortcutCombosButton*> m_buttons;
    SettingsToggleRow* m_upDownRow;
    SettingsGroup* m_workspaces;
    SettingsRow* m_goToRow;
    SettingsRow* m_moveToRow;
    KeyCombo* m_goToCombo = nullptr;
    KeyCombo* m_moveToCombo = nullptr;
    QString m_workspaceKey; // what the workspace rows show now

    std::optional<QString> m_editing;
    QPointer<ShortcutEditorPopup> m_popup;
};
