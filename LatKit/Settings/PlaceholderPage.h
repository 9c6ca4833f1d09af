#pragma once

#include "Settings/SettingsSection.h"

class QWidget;

// The page of a section whose controls are not here yet: its header alone; General's holds
// the configuration import banner at the top.
QWidget* latPlaceholderPage(SettingsSection section);
