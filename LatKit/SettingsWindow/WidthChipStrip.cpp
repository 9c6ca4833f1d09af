/*
 * Makes one chip per width and flows them left to right, wrapping to a new line when the next chip
 * would pass the given width. `place` does both the measuring and the placing: `heightForWidth`
 * calls it only to measure and `resizeEvent` calls it to set geometry, so the reported height
 * matches the layout.
 */
#include "SettingsWindow/WidthChipStrip.h"

#include "Kit/LatAccessibleRegistration.h"
#include "SettingsWindow/SettingsChip.h"
#include "SettingsWindow/WidthLabel.h"

#include <QAccessible>
#include <algorithm>

namespace {

void installAccessibleFactory()
{
    // A function-local static, so the accessible role is registered once, on the first
    // construction.
    static const LatAccessibleRegistration registration{
        {"WidthChipStrip", latAccessibleRole<QAccessible::Grouping>},
    };
}

} // namespace

WidthChipStrip::WidthChipStrip(const QString& name, Choice choice, QWidget* parent) : QWidget(parent)
{
    installAccessibleFactory();
    setAccessibleName(name);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const double width : WidthLabel::all()) {
        auto* chip = new SettingsChip(WidthLabel::label(width), false, this);
        chip->setSelectsMany(choice == Choice::many);
        m_chips.append(chip);
    }
}

int WidthChipStrip::place(int width, bool apply) const
{
    int x = leadingPadding;
    int y = 0;
    bool lineStarted = false;
    for (SettingsChip* chip : m_chips) {
        const QSize size = chip->sizeHint();
        // The first chip on a line never wraps, so a chip wider than `width` keeps its line
        // instead of leaving an empty one above it.
        if (lineStarted && x + size.width() > width) {
            x = leadingPadding;
            y += SettingsChip::chipHeight + spacing;
        }
        if (apply)
            chip->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + spacing;
        lineStarted = true;
    }
    // Example: 60-wide chips at width 200 sit at x 32 and 98, and the third (164 + 60 > 200) wraps
    // to the next line.
    return y + SettingsChip::chipHeight + bottomPadding;
}

int WidthChipStrip::heightForWidth(int width) const { return place(width, false); }

QSize WidthChipStrip::sizeHint() const
{
    int width = leadingPadding;
    for (SettingsChip* chip : m_chips)
        width += chip->sizeHint().width();
    // The `max` keeps an empty strip from counting −1 gaps.
    width += spacing * int(std::max<qsizetype>(m_chips.size() - 1, 0));
    return {width, SettingsChip::chipHeight + bottomPadding};
}

QSize WidthChipStrip::minimumSizeHint() const
{
    int widest = 0;
    for (SettingsChip* chip : m_chips)
        widest = std::max(widest, chip->sizeHint().width());
    // The narrowest useful width puts one chip on each line.
    return {leadingPadding + widest, SettingsChip::chipHeight + bottomPadding};
}

void WidthChipStrip::resizeEvent(QResizeEvent*) { place(width(), true); }
