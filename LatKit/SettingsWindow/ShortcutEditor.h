#pragma once

// The shortcut editor: the popup in which the user records a new key combination for one
// catalogue action, sees what it clashes with, and saves it, turns the action off, resets it
// or cancels. Only `shortcutOverrides` is ever written, each write through the shared store.

#include "Core/Settings/LatShortcuts.h"
#include "Core/Settings/LatSystemHotkeys.h"
#include "Kit/LatLabel.h"

#include <QAbstractButton>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class LatSymbolView;
class QKeyEvent;
class QVBoxLayout;
class QWindow;
class SettingsPillButton;
class ShortcutCombos;

// One recording, held by one object: while it lives, an event filter on the application takes
// every key press (auto-repeats too) before any window sees it and accepts every shortcut
// override, so no menu or window shortcut fires; and the engine's bindings are paused. Its
// destructor undoes both, whichever way the recording ends. Presses of a modifier key alone
// are swallowed without reaching the handler.
class ShortcutRecordingSession : public QObject
{
    Q_OBJECT
public:
    using KeyHandler = std::function<void(const QKeyEvent&)>;

    explicit ShortcutRecordingSession(KeyHandler handler);
    ~ShortcutRecordingSession() override;

    // Sessions alive now (the bindings stay paused while any is).
    static int activeCount();
    // Shift, Control, Alt, Meta and the other keys that only modify.
    static bool isModifierKey(int qtKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyHandler m_handler;
};

// One line of the editor: a symbol in `color` beside a text in Geist 11.5 `ink` that wraps,
// top-aligned, 8 apart. A screen reader reads it as one static text, its text with the key
// glyphs in words.
class ShortcutMessageLine : public QWidget
{
    Q_OBJECT
public:
    ShortcutMessageLine(const QString& text, const QString& symbol, const LatColor& color, QWidget* parent = nullptr);

    QString text() const;
    QString symbol() const;
    void setMessage(const QString& text, const QString& symbol, const LatColor& color);

private:
    LatSymbolView* m_symbol;
    LatLabel* m_text;
};

// The box the user clicks to record: the current or recorded combination (or "Press the new
// shortcut…" while recording) with a keyboard or record symbol at the right end, on `fill` in
// a continuous rectangle of radius 10, outlined in `line` (1) or, while recording, `accent`
// (1.5). 38 high. Tab reaches it, Space and Return press it; a screen reader sees one button
// (what it draws inside is not read piece by piece) named after the action and described by
// what it shows in words (the prompt while recording) followed by the editor's details
// (setDetails: a problem, the clashes, the hint), so that coming back to the box reads what
// stands under it.
class ShortcutRecorderBox : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ShortcutRecorderBox(QWidget* parent = nullptr);

    static constexpr int boxHeight = 38;
    static constexpr int horizontalPadding = 12;
    static constexpr qreal cornerRadius = 10;

    void showRecording();
    void showCombos(const QList<LatKeyCombo>& combos);
    // The sentences read after what the box shows, in order; they take effect with the next
    // showRecording() or showCombos().
    void setDetails(const QStringList& details) { m_details = details; }
    bool isShowingRecording() const { return m_recordingShown; }
    // What the box shows, as a screen reader says it.
    QString shownText() const { return m_shown; }
    ShortcutCombos* combosView() const { return m_combos; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void describe();

    LatLabel* m_prompt;
    ShortcutCombos* m_combos;
    QString m_shown; // what the box shows, in words
    QStringList m_details;
    LatSymbolView* m_symbol;
    bool m_keyboardFocus = false;
    bool m_recordingShown = false;
};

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
