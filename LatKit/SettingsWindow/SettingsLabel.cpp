/*
 * A muted medium-weight label used as a group's title.
 */
#include "SettingsWindow/SettingsLabel.h"

#include "Core/Design/LatTheme.h"

SettingsLabel::SettingsLabel(const QString& text, QWidget* parent)
    : LatLabel(text, LatTheme::sans(11.5, QFont::Medium), LatTheme::muted, parent)
{}
