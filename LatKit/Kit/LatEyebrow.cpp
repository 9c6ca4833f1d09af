/*
 * Builds the eyebrow as a LatLabel with a fixed font and accent colour.
 */
#include "Kit/LatEyebrow.h"

#include "Core/Design/LatTheme.h"

LatEyebrow::LatEyebrow(const QString& text, QWidget* parent)
    : LatLabel(text, LatTheme::sans(13, QFont::Medium), LatTheme::accent, parent)
{}
