#pragma once

// Every class of the settings page frame at once, for the files that still include them
// together; each has a header of its own, which new code includes instead.
#include "SettingsWindow/SettingsBadge.h"
#include "SettingsWindow/SettingsCrossFade.h"
#include "SettingsWindow/SettingsDisabledFade.h"
#include "SettingsWindow/SettingsDivider.h"
#include "SettingsWindow/SettingsFittingRow.h"
#include "SettingsWindow/SettingsFooterText.h"
#include "SettingsWindow/SettingsGroup.h"
#include "SettingsWindow/SettingsLabel.h"
#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SettingsPageHeader.h"
#include "SettingsWindow/SettingsRevealSlot.h"
#include "SettingsWindow/SettingsRow.h"
#include "SettingsWindow/SettingsSwitch.h"
#include "SettingsWindow/SettingsToggleRow.h"
