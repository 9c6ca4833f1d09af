/*
 * Returns a SettingsPage built for the section, showing only its header.
 */
#include "Settings/PlaceholderPage.h"

#include "Settings/SettingsFrame.h"

QWidget* latPlaceholderPage(SettingsSection section)
{
    return new SettingsPage(section);
}
