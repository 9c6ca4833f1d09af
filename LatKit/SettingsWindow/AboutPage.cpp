#include "SettingsWindow/AboutPage.h"

#include "Core/Services/LatUpdater.h"
#include "Kit/LatSurface.h"
#include "SettingsWindow/LatAboutContent.h"
#include "SettingsWindow/SettingsPage.h"

#include <QVBoxLayout>

QWidget* latAboutPage()
{
    auto* page = new SettingsPage(SettingsSection::about);

    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("aboutCard"));
    auto* layout = new QVBoxLayout(card);
    const int inset = AboutPageCard::padding;
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(0);
    // The content stretches to the card's height: its spacer takes what is left over, so the
    // credits sit at the bottom of the card.
    layout->addWidget(new LatAboutContent(LatUpdater::shared()), 1);
    card->setMinimumHeight(AboutPageCard::minimumHeight);
    latCard(card, AboutPageCard::cornerRadius);

    page->addContent(card);
    return page;
}
