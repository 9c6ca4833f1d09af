#include "Settings/PlaceholderPage.h"

#include "Settings/SettingsFrame.h"
#include "Settings/SettingsImportBanner.h"

QWidget* latPlaceholderPage(SettingsSection section)
{
    auto* page = new SettingsPage(section);
    if (section == SettingsSection::general)
        page->addContent(new SettingsImportBanner);
    return page;
}
