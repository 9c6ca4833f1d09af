#include "Core/App/LatOnboarding.h"

#include "Core/App/LatUserDefaults.h"
#include "Platform/SettingsLink.h"

#include <QUrl>

bool LatOnboarding::isCompleted() { return LatUserDefaults::boolValue(completedKey); }

void LatOnboarding::setCompleted(bool completed) { LatUserDefaults::setBoolValue(completedKey, completed); }

void openOnboardingSettingsLink(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return;
    LatSettingsLinkService::shared().open(url);
}
