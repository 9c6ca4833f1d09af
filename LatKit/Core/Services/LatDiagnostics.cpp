/*
 * Gathers a support snapshot and writes it out as text. current() fills every field from shared
 * services: the app version and build, the system version, model and chip (through sysctlString's
 * mapping onto LatSystemFactsService), the screens, the settings store and the engine controller's
 * state. text() then writes one labelled line per fact, plus an indented line per display, with
 * the column widths shown as the engine is given them. singleLine keeps an engine message from
 * breaking that layout.
 */
#include "Core/Services/LatDiagnostics.h"

#include "Base/LatText.h"
#include "Core/App/LatApp.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Core/Settings/LatSettingsTable.h"
#include "Platform/InfoList.h"
#include "Platform/Screens.h"
#include "Platform/SystemFacts.h"

#include <charconv>
#include <cmath>

namespace {

// The scale as "2x" when whole, else with one decimal ("1.5x"), never in the process locale.
QString scaleText(double scale)
{
    char buffer[400];
    // 2.0 writes as "2x" and 1.5 as "1.5x". to_chars ignores the locale, so the decimal point is
    // always ".".
    const bool whole = scale == std::round(scale);
    const auto result = whole ? std::to_chars(buffer, buffer + sizeof buffer, scale, std::chars_format::fixed, 0)
                              : std::to_chars(buffer, buffer + sizeof buffer, scale, std::chars_format::fixed, 1);
    return QString::fromLatin1(buffer, result.ptr - buffer) + u'x';
}

} // namespace

QString LatDiagnostics::singleLine(const QString& message)
{
    QString line = message;
    for (QChar& c : line) {
        // Other_Control covers the C0 and C1 controls, among them tab, LF, CR and U+0085. U+2028
        // and U+2029 are separators, not controls, so they are named here. Each character is
        // swapped one for one, so "a\nb" becomes "a b" and the length stays the same.
        if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029))
            c = u' ';
    }
    return line;
}

QString LatDiagnostics::engineSummary(const EngineController::State& state)
{
    switch (state.kind) {
    case EngineController::StateKind::running: return QStringLiteral("running");
    case EngineController::StateKind::stopped: return QStringLiteral("stopped");
    case EngineController::StateKind::crashed: break;
    }
    // A crashed engine with the message "bad\nconfig" reads "stopped (crashed: bad config)".
    return QStringLiteral("stopped (crashed: ") + singleLine(state.message) + u')';
}

std::optional<QString> LatDiagnostics::sysctlString(const QString& name)
{
    const LatSystemFactsService& facts = LatSystemFactsService::shared();
    std::optional<QString> value;
    // Only these three names are known; any other name gives nothing without asking the facts
    // service.
    if (name == QLatin1String("kern.osversion"))
        value = facts.kernelBuild();
    else if (name == QLatin1String("hw.model"))
        value = facts.machineModel();
    else if (name == QLatin1String("machdep.cpu.brand_string"))
        value = facts.processorBrand();
    if (!value)
        return std::nullopt;
    // A C string ends at its first NUL.
    const qsizetype nul = value->indexOf(QChar(0));
    // "abc\0def" keeps "abc". A value of only spaces and tabs, such as " \t", trims to empty and
    // gives nothing.
    const QString trimmed = latTrimSpacesAndTabs(nul >= 0 ? value->left(nul) : *value);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString LatDiagnostics::macOSVersion()
{
    // "Linux" stands in when the service knows no version.
    QString text = LatSystemFactsService::shared().osVersion().value_or(QStringLiteral("Linux"));
    // With a known build the result reads "<version> (<build>)"; without one it is just the
    // version.
    if (const auto build = sysctlString(QStringLiteral("kern.osversion")))
        text += QStringLiteral(" (") + *build + u')';
    return text;
}

QString LatDiagnostics::chipDescription()
{
    QStringList parts;
    // An unknown brand is left out, so the description may be only the architecture.
    if (const auto brand = sysctlString(QStringLiteral("machdep.cpu.brand_string")))
        parts << *brand;
    parts << LatSystemFactsService::shared().architecture();
    return parts.join(QStringLiteral(", "));
}

QList<LatDiagnostics::Display> LatDiagnostics::currentDisplays()
{
    QList<Display> displays;
    const QList<LatScreen> screens = LatScreensService::shared().screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRectF& f = screens[i].frame;
        // Each coordinate is cut toward zero: a width of 1439.5 gives 1439, and an x of -0.5 gives
        // 0. Only index 0 is marked main.
        displays.append({qint64(std::trunc(f.width())), qint64(std::trunc(f.height())), qint64(std::trunc(f.x())),
                         qint64(std::trunc(f.y())), screens[i].scale, i == 0});
    }
    return displays;
}

LatDiagnostics LatDiagnostics::current()
{
    LatDiagnostics d;
    d.appVersion = LatApp::version();
    // Only a string value counts; a missing or numeric CFBundleVersion gives "dev".
    const QJsonValue build = LatInfoListService::shared().dictionary().value(QStringLiteral("CFBundleVersion"));
    d.appBuild = build.isString() ? build.toString() : QStringLiteral("dev");
    d.macOS = macOSVersion();
    // A model the facts service can't supply reads "unknown", so the line is never blank.
    d.model = sysctlString(QStringLiteral("hw.model")).value_or(QStringLiteral("unknown"));
    d.chip = chipDescription();
    d.displays = currentDisplays();
    d.settings = LatSettingsStore::shared().settings();
    d.engine = engineSummary(EngineController::shared().state());
    return d;
}

QString LatDiagnostics::text() const
{
    QStringList lines;
    lines << QStringLiteral("Diagnostics");
    // For example "App: Lattimo 1.2.0 (build 42)".
    lines << QStringLiteral("App: Lattimo ") + appVersion + QStringLiteral(" (build ") + appBuild + u')';
    lines << QStringLiteral("macOS: ") + macOS;
    lines << QStringLiteral("Mac: ") + model + QStringLiteral(", ") + chip;
    // The count line comes first, then one indented line per display.
    lines << QStringLiteral("Displays: ") + QString::number(displays.size());
    for (qsizetype i = 0; i < displays.size(); ++i) {
        const Display& d = displays[i];
        // Displays are numbered from 1, for example "  1: 1440x900 @2x at (0, 0), main".
        QString line = QStringLiteral("  %1: %2x%3 @").arg(i + 1).arg(d.width).arg(d.height) + scaleText(d.scale)
                       + QStringLiteral(" at (%1, %2)").arg(d.x).arg(d.y);
        if (d.isMain)
            line += QStringLiteral(", main");
        lines << line;
    }
    lines << QStringLiteral("Mod key: ") + settings.modKey.symbol() + QStringLiteral(" (")
                 + settings.modKey.engineModifier() + u')';
    lines << QStringLiteral("Spacing: ") + settings.padding.rawValue() + QStringLiteral(" (")
                 + QString::number(settings.padding.points()) + QStringLiteral(" pt)");
    // The values as the engine is given them, not as a hand may have typed them into the file.
    const auto width = [](double w) { return LatConfigGenerator::float_(LatSettingsTable::columnWidth(w)); };
    lines << QStringLiteral("New window width: ") + width(settings.defaultColumnWidth);
    QStringList presets;
    for (const double preset : settings.presetColumnWidths)
        presets << width(preset);
    lines << QStringLiteral("Width presets: ") + presets.join(QStringLiteral(", "));
    // The finger count comes from engineSwipeFingers, which is the value the engine is given; when
    // swipe is off no count is shown.
    lines << (settings.swipeEnabled ? QStringLiteral("Swipe: %1 fingers").arg(settings.engineSwipeFingers())
                                    : QStringLiteral("Swipe: off"));
    lines << QStringLiteral("Engine: ") + engine;
    return lines.join(u'\n');
}
