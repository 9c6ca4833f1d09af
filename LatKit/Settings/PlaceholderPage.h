#pragma once

#include "Settings/SettingsSection.h"

class QWidget;

// The page of a section whose controls are not here yet: its header alone.
QWidget* latPlaceholderPage(SettingsSection section);
