#pragma once

#include "Core/Engine/EngineController.h"
#include "Core/Settings/LatSettings.h"

#include <QList>
#include <QString>
#include <optional>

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

    // Gathers the facts now. Main thread only.
    static LatDiagnostics current();
    // One fact per line, no line feed after the last.
    QString text() const;

    // "running", "stopped", or "stopped (crashed: …)" with the message on one line.
    static QString engineSummary(const EngineController::State& state);
    // A message shown inside a line of text: every control or line-breaking character becomes a
    // space, so a line from the engine's output can't add lines of its own.
    static QString singleLine(const QString& message);
    // A system fact by its macOS kernel-variable name ("kern.osversion", "hw.model",
    // "machdep.cpu.brand_string"), read from this system's equivalent; spaces and tabs are
    // trimmed, and an empty or unknown fact is nothing.
    static std::optional<QString> sysctlString(const QString& name);
    // The operating system's version, then the kernel build in parentheses when known.
    static QString macOSVersion();
    // The processor's brand when known, then the architecture, joined with ", ".
    static QString chipDescription();
    // The screens in the system's order; the first is the main one.
    static QList<Display> currentDisplays();

    bool operator==(const LatDiagnostics&) const = default;
};
