#pragma once

#include <QString>

// The identifiers under which windows are registered and opened.
struct LatWindowId
{
    inline static const QString settings = QStringLiteral("lat-settings");
    inline static const QString onboarding = QStringLiteral("lat-onboarding");
    inline static const QString about = QStringLiteral("lat-about");
    inline static const QString feedback = QStringLiteral("lat-feedback");
};
