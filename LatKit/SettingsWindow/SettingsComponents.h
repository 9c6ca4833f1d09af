#pragma once

// The small controls that the settings pages share at once, for the files that still include
// them together; each has a header of its own, which new code includes instead.
#include "SettingsWindow/SettingsChip.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsPillButtonStyle.h"
#include "SettingsWindow/SettingsPopUpButton.h"
#include "SettingsWindow/WidthLabel.h"
