/*
 * Wraps a SettingsRow and moves its control between two hosts: a container given to the row as its
 * trailing widget, and a strip below the row indented past the symbol frame. On each resize and
 * layout request, place compares the width with besideWidth and moves the control only when the
 * answer changes. controlBelow reads the host from the strip's visibility, so both size
 * calculations follow the current placement.
 */
#include "SettingsWindow/SettingsFittingRow.h"

#include "Kit/LatLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

SettingsFittingRow::SettingsFittingRow(const QString& title, const QString& caption, const QString& symbol,
                                       QWidget* control, QWidget* parent)
    : QWidget(parent), m_control(control)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_beside = new QWidget;
    m_besideLayout = new QHBoxLayout(m_beside);
    m_besideLayout->setContentsMargins(0, 0, 0, 0);
    m_besideLayout->addWidget(control);
    m_row = new SettingsRow(title, caption, symbol, {}, m_beside);
    layout->addWidget(m_row);
    m_below = new QWidget;
    m_belowLayout = new QHBoxLayout(m_below);
    m_belowLayout->setContentsMargins(SettingsRow::symbolFrameWidth + SettingsRow::spacing, 0, 0,
                                      SettingsRow::verticalPadding);
    m_belowLayout->addStretch();
    m_below->hide();
    layout->addWidget(m_below);
}

bool SettingsFittingRow::controlBelow() const { return m_below->isVisibleTo(this); }

QSize SettingsFittingRow::minimumSizeHint() const
{
    const QSize size = QWidget::minimumSizeHint();
    const int row = m_row->minimumSizeHint().width();
    // Beside, the row's minimum includes the control; taking away its width and three spacings
    // leaves what the texts alone need, so the row can shrink until the control goes below.
    const int texts = controlBelow() ? row : row - 3 * SettingsRow::spacing - m_control->sizeHint().width();
    return {std::min(size.width(), texts), size.height()};
}

void SettingsFittingRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool SettingsFittingRow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A new caption (the focus ring's style) can need another place for the control.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return handled;
}

int SettingsFittingRow::besideWidth() const
{
    const LatLabel* title = m_row->titleText();
    const LatLabel* caption = m_row->captionText();
    const bool hasCaption = caption->isVisibleTo(m_row);
    // What the texts take in the row's least width, and what they need to stay readable.
    const int least = std::max(title->minimumSizeHint().width(), hasCaption ? caption->minimumSizeHint().width() : 0);
    const int readable = std::max(title->sizeHint().width(),
                                  hasCaption ? std::min(caption->sizeHint().width(), readableCaptionWidth) : 0);
    const int row = m_row->minimumSizeHint().width();
    // While the control is below, the row's minimum lacks it, so its width and room are added back
    // to measure both placements alike.
    const int withControl
        = controlBelow() ? row + 2 * SettingsRow::spacing + SettingsRow::spacing + m_control->sizeHint().width() : row;
    // Swaps the texts' least width for their readable one: with a row minimum of 300, least 120
    // and readable 200, the control stays beside from 380 wide up.
    return withControl - least + std::max(least, readable);
}

void SettingsFittingRow::place()
{
    const bool below = width() < besideWidth();
    if (below == controlBelow())
        return;
    if (below) {
        m_besideLayout->removeWidget(m_control);
        m_belowLayout->insertWidget(0, m_control);
    } else {
        m_belowLayout->removeWidget(m_control);
        m_besideLayout->addWidget(m_control);
    }
    // Below, the texts take the whole row: the room before the control goes with it.
    m_row->setTrailingShown(!below);
    m_below->setVisible(below);
}
