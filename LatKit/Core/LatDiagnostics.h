#pragma once

#include "Core/LatSettings.h"

#include <QList>
#include <QString>

// A snapshot of the facts a support person needs, rendered as plain text.
struct LatDiagnostics
{
    struct Display
    {
        qint64 width = 0;
        qint64 height = 0;
        qint64 x = 0;
        qint64 y = 0;
        double scale = 1.0;
        bool isMain = false;
        bool operator==(const Display&) const = default;
    };

    QString appVersion;
    QString appBuild;
    QString macOS;
    QString model;
    QString chip;
    QList<Display> displays;
    LatSettings settings;
    QString engine;

    static LatDiagnostics current();
    QString text() const;

    bool operator==(const LatDiagnostics&) const = default;
};
