#pragma once

#include "Kit/LatLabel.h"

#include "Core/Settings/LatKeyCombo.h"
#include <QAbstractButton>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class LatSymbolView;
class QKeyEvent;
class ShortcutCombos;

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
