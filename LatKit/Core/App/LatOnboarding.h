#pragma once

#include <QList>
#include <QString>
#include <optional>

// The first-run onboarding's flag, kept in the user defaults (LatUserDefaults, Lattimo.conf).
struct LatOnboarding
{
    static inline const QString completedKey = QStringLiteral("onboardingCompleted");

    static bool isCompleted();
    static void setCompleted(bool completed);
    // Forgets the flag, so the next start offers the onboarding again.
    static void reset();
    // The window that keeps the app reachable when there is no tray icon to click, or when
    // another start asks for the app: the onboarding until it is completed, else the settings
    // window. One choice, so the two ways in can't disagree.
    static QString entryWindow();
};

// The onboarding's pages in flow order: forward is a larger value, the position shown to the
// user is the value plus one.
enum class OnboardingPage { welcome = 0, howItWorks, accessibility, setupCheck, style, shortcuts, done };

namespace OnboardingPages {
// The page of a raw value, or none outside 0–6.
std::optional<OnboardingPage> fromRaw(int raw);
// All seven pages, welcome first and done last.
const QList<OnboardingPage>& all();
} // namespace OnboardingPages

// Opens a system-settings link when the text is a valid URL; anything else does nothing.
void openOnboardingSettingsLink(const QString& url);
