#pragma once

#include "SettingsWindow/SettingsRow.h"

#include <QWidget>

class QHBoxLayout;
class QResizeEvent;

// A row whose trailing control moves below its texts, in line with the title, when the row is
// too narrow for both side by side with the texts readable: the title whole on one line and
// the caption at least `readableCaptionWidth` wide (or its whole width, when less). The control
// keeps its natural size either way.
class SettingsFittingRow : public QWidget
{
    Q_OBJECT
public:
    // About 35 characters of a caption: narrower, a sentence breaks every few words.
    static constexpr int readableCaptionWidth = 200;

    SettingsFittingRow(const QString& title, const QString& caption, const QString& symbol, QWidget* control,
                       QWidget* parent = nullptr);

    SettingsRow* row() const { return m_row; }
    QWidget* control() const { return m_control; }
    bool controlBelow() const;

    // Never wider than the texts alone need: the control can always go below.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The width the row needs with the control beside its texts.
    int besideWidth() const;
    void place();

    QWidget* m_control;
    SettingsRow* m_row;
    QWidget* m_beside;
    QHBoxLayout* m_besideLayout;
    QWidget* m_below;
    QHBoxLayout* m_belowLayout;
};
