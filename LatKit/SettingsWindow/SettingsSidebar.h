#pragma once

#include "Core/App/LatSettingsNavigation.h"

#include <QWidget>
#include <optional>

// The sidebar's list of sections: one row per section with a hairline between neighbours,
// except next to the selected row. It takes the keyboard focus as one control: Up and Down
// choose the section before or after (no wrap-around), Left and Right do nothing. A click or
// a key calls `onSelect`; the sidebar shows what `setSelection` says.
class SettingsSidebar : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsSidebar(SettingsSection selection, QWidget* parent = nullptr);

    SettingsSection selection() const { return m_selection; }
    void setSelection(SettingsSection selection);

    // The row of a section (for clicks and the accessibility tree).
    QWidget* row(SettingsSection section) const;
    // Whether the hairline above the item at `index` (1 to 7) is drawn while `selection` is
    // shown: never next to the selected row.
    static bool separatorVisible(int index, SettingsSection selection);
    bool isSeparatorShown(int index) const;

    // The section an arrow key leads to from `from`: none at either end and for Left/Right.
    static std::optional<SettingsSection> neighbour(SettingsSection from, int key);

signals:
    // A click on a row or an arrow key asked for this section.
    void onSelect(SettingsSection section);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    SettingsSection m_selection;
    QList<QWidget*> m_rows;
    QList<QWidget*> m_separators; // m_separators[i - 1] lies above row i
};
