/*
 * A muted small label whose lines stand footerLineSpacing further apart.
 */
#include "SettingsWindow/SettingsFooterText.h"

#include "Core/Design/LatTheme.h"

SettingsFooterText::SettingsFooterText(const QString& text, QWidget* parent)
    : LatLabel(text, LatTheme::sans(11.5, QFont::Normal), LatTheme::muted, parent)
{
    setLineSpacing(footerLineSpacing);
}
