#include "Settings/PlaceholderPage.h"

#include "Kit/LatViewKit.h"

#include <QVBoxLayout>

QWidget* latPlaceholderPage(SettingsSection section)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(36, 44, 36, 36);
    layout->addWidget(new LatTitle(section.title(), 26));
    layout->addStretch();
    return page;
}
