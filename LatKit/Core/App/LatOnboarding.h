#pragma once

#include <QString>

// The first-run onboarding's flag, kept in the user defaults (QSettings).
struct LatOnboarding
{
    static inline const QString completedKey = QStringLiteral("onboardingCompleted");

    static bool isCompleted();
    static void setCompleted(bool completed);
};

// Opens a system-settings link when the text is a valid URL; anything else does nothing.
void openOnboardingSettingsLink(const QString& url);
