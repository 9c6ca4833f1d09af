/*
 * Builds the kit's pill button in the settings pages' compact style.
 */
#include "SettingsWindow/SettingsPillButton.h"

SettingsPillButton::SettingsPillButton(SettingsPillButtonStyle::Kind kind, const QString& text, QWidget* parent)
    : LatPillButton(SettingsPillButtonStyle(kind), text, parent)
{}
