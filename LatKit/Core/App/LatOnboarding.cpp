/*
 * Keeps the onboarding's completed flag in the user defaults, picks the entry window from it, maps
 * raw integers to pages and opens settings links after checking the text is an absolute URL.
 */
#include "Core/App/LatOnboarding.h"

#include "Base/LatUserDefaults.h"
#include "Core/App/LatWindowId.h"
#include "Platform/SettingsLink.h"

#include <QUrl>

bool LatOnboarding::isCompleted() { return LatUserDefaults::boolValue(completedKey); }

void LatOnboarding::setCompleted(bool completed) { LatUserDefaults::setBoolValue(completedKey, completed); }

void LatOnboarding::reset() { LatUserDefaults::removeValue(completedKey); }

QString LatOnboarding::entryWindow() { return isCompleted() ? LatWindowId::settings : LatWindowId::onboarding; }

std::optional<OnboardingPage> OnboardingPages::fromRaw(int raw)
{
    if (raw < int(OnboardingPage::welcome) || raw > int(OnboardingPage::done))
        return std::nullopt;
    return OnboardingPage(raw);
}

const QList<OnboardingPage>& OnboardingPages::all()
{
    // Built once, on the first call, by walking the raw values from welcome to done.
    static const QList<OnboardingPage> pages = [] {
        QList<OnboardingPage> list;
        for (int raw = int(OnboardingPage::welcome); raw <= int(OnboardingPage::done); ++raw)
            list.append(OnboardingPage(raw));
        return list;
    }();
    return pages;
}

void openOnboardingSettingsLink(const QString& text)
{
    // StrictMode rejects malformed text, and the scheme check turns away relative text such as
    // "privacy", which would otherwise open as a path.
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return;
    LatSettingsLinkService::shared().open(url);
}
