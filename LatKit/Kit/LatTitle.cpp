/*
 * Makes title labels in the theme's title font, drawn in ink.
 */
#include "Kit/LatTitle.h"

#include "Core/Design/LatTheme.h"

QFont LatTitle::fontFor(qreal size)
{
    QFont font = LatTheme::titleFont(size);
    // Tracking scales with the size: a size of 20 gives -0.6 pixels between letters.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.03 * size);
    return font;
}

LatTitle::LatTitle(const QString& text, qreal size, QWidget* parent)
    : LatLabel(text, fontFor(size), LatTheme::ink, parent), m_size(size)
{}
