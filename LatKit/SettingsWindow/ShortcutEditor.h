#pragma once

#include "Core/Settings/LatShortcuts.h"
#include "Core/Settings/LatSystemHotkeys.h"
#include "Kit/LatLabel.h"
#include "SettingsWindow/ShortcutMessageLine.h"
#include "SettingsWindow/ShortcutRecorderBox.h"
#include "SettingsWindow/ShortcutRecordingSession.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QVBoxLayout;
class SettingsPillButton;

// The shortcut editor: the popup in which the user records a new key combination for one
// catalogue action, sees what it clashes with, and saves it, turns the action off, resets it
// or cancels. Only `shortcutOverrides` is ever written, each write through the shared store.

// The editor's content, 400 wide: the action's title, the recorder box, the hint, the problem
// line, one line per clash of the recorded combination, and the button bar. Everything shown
// is derived from the store each time it changes; the editor keeps only what the user did in
// it (recording, the recorded combination, the last problem).
class ShortcutEditor : public QWidget
{
    Q_OBJECT
public:
    ShortcutEditor(LatShortcutAction action, std::function<void()> onClose, QWidget* parent = nullptr);
    ~ShortcutEditor() override;

    static constexpr int editorWidth = 400;
    static constexpr int padding = 18;
    static constexpr int spacing = 14;

    // The primary button for a state: its title, whether it can be pressed, and whether it
    // turns the changeable clashes off before saving.
    struct PrimaryButton
    {
        QString title;
        bool enabled = false;
        bool turnsOffOthers = false;
        bool operator==(const PrimaryButton&) const = default;
    };
    static PrimaryButton primaryButtonFor(bool hasRecorded, const QList<LatShortcuts::Conflict>& conflicts);
    // The warning line of one clash.
    static QString conflictText(const LatShortcuts::Conflict& conflict);

    static QString unusableKeyText();
    static QString needsModifierText();
    // A text as a screen reader should say it: the key glyphs in words ("Control", "Up
    // Arrow"), a menu path's "›" as a pause.
    static QString spokenText(const QString& text);

    const LatShortcutAction& action() const { return m_action; }
    bool isRecording() const { return m_recording; }
    std::optional<LatKeyCombo> recorded() const { return m_recorded; }
    std::optional<QString> problem() const { return m_problem; }

    // Read afresh from the store and the system hotkeys at every call.
    QList<LatShortcuts::Conflict> conflicts() const;
    bool blocked() const;
    QList<QPair<QString, QString>> latConflicts() const;
    QStringList systemConflicts() const;

    void startRecording();
    void stopRecording();
    // One key press while recording.
    void handle(const QKeyEvent& event);
    // Stores the recorded combination and closes; nothing without one or while blocked.
    void save();

    ShortcutRecorderBox* recorderBox() const { return m_box; }
    LatLabel* hintText() const { return m_hint; }
    ShortcutMessageLine* problemLine() const { return m_problemLine; }
    QList<ShortcutMessageLine*> conflictLines() const { return m_conflictLines; }
    SettingsPillButton* turnOffButton() const { return m_turnOff; }
    SettingsPillButton* resetButton() const { return m_reset; }
    SettingsPillButton* cancelButton() const { return m_cancel; }
    SettingsPillButton* primaryButton() const { return m_primary; }

signals:
    void recordingChanged(bool recording);

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    // Tells a screen reader what the last refresh changed: the focused box read again when it
    // shows something else, else the problem and clash lines that weren't there before.
    void tell(const QString& shownBefore, const QStringList& linesBefore);
    // Where announcements are made: the window that owns the popup, else the editor.
    QWidget* announcer();
    void close_();
    void turnOff();
    void reset();
    void cancel();
    void pressPrimary();

    const LatShortcutAction m_action;
    std::function<void()> m_onClose;
    bool m_recording = false;
    std::optional<LatKeyCombo> m_recorded;
    std::optional<QString> m_problem;
    std::unique_ptr<ShortcutRecordingSession> m_session;
    QStringList m_lines; // the problem and clash lines shown now, as spoken

    ShortcutRecorderBox* m_box;
    LatLabel* m_hint;
    ShortcutMessageLine* m_problemLine;
    QVBoxLayout* m_conflictBox;
    QList<ShortcutMessageLine*> m_conflictLines;
    SettingsPillButton* m_turnOff;
    SettingsPillButton* m_reset;
    SettingsPillButton* m_cancel;
    SettingsPillButton* m_primary;
};
