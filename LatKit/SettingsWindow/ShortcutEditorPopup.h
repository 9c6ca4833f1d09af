#pragma once

#include "Core/Settings/LatShortcuts.h"
#include "SettingsWindow/ShortcutEditor.h"

#include <QWidget>
#include <functional>

// The window the editor is shown in: a popup beside the row that opened it (to the right of
// the anchor, else to its left), kept inside the available area of the anchor's screen, on
// `raised` with a `line` border. A click outside or Esc (while not recording) closes it, unless
// the owner takes the click (another action's combinations: its editor opens here at once).
// Closing hides it; it emits hidden() and the owner deletes it. To a screen reader a dialog
// named after its action (its owner's window, which stays active, is not told as activated
// again: see LatAccessibleQuiet).
class ShortcutEditorPopup : public QWidget
{
    Q_OBJECT
public:
    ShortcutEditorPopup(const LatShortcutAction& action, std::function<void()> onClose, QWidget* parent = nullptr);

    static constexpr int gap = 6;
    // Where a popup of `size` goes beside `anchor` (global coordinates) within `available`.
    static QRect placement(const QRect& anchor, const QSize& size, const QRect& available);

    ShortcutEditor* editor() const { return m_editor; }
    // Ends the editor shown now (and its recording) and shows a fresh one for `action`.
    void replaceEditor(const LatShortcutAction& action, std::function<void()> onClose);
    // Shows the popup beside `anchor`, a widget's rectangle in global coordinates.
    void popUp(const QRect& anchor);
    // Asked first about a press outside the popup (global coordinates); true keeps it open.
    // A popup takes every press while it is open and closes on one outside, which the
    // platform doesn't pass on: without this, a click elsewhere would only close it.
    void setOutsidePressHandler(std::function<bool(const QPoint&)> handler) { m_outsidePress = std::move(handler); }

signals:
    void hidden();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void place();

    ShortcutEditor* m_editor;
    QRect m_anchor;
    std::function<bool(const QPoint&)> m_outsidePress;
};
