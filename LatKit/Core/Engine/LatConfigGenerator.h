#pragma once

#include "Core/Settings/LatSettings.h"
#include "Core/Settings/LatShortcuts.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

// Renders the settings as the engine's configuration, "engine.toml". A pure function of its
// inputs: the settings, the system accent colour (for a focus ring in the accent colour), the
// pause flag of a shortcut recording and the shortcut catalogue. It reads no global state, so
// it may run on any thread; what keeps the file in step with the settings is LatConfigWriter.
struct LatConfigGenerator
{
    // One [bindings] line: the engine action and its key-combination texts, in order.
    struct Binding
    {
        QString id;
        QStringList texts;

        bool operator==(const Binding&) const = default;
    };

    // What the text depends on besides the settings. LatConfigWriter::inputs() gives the
    // application's.
    struct Inputs
    {
        // The system accent colour; invalid when there is none ("#0A84FF" is written).
        QColor accent;
        // A shortcut recording runs: the [bindings] section is left empty, so the engine
        // doesn't act on the keys being recorded.
        bool pausingBindings = false;
        // The shortcut catalogue (LatShortcuts::actions()), whose ids and default keys the
        // bindings are written from.
        QList<LatShortcutAction> actions;
    };

    // The complete configuration text, every line ended by a line feed. Every number is
    // brought into the range the engine's configuration allows (LatSettingsTable; a NaN
    // becomes the setting's default); the settings themselves keep whatever they hold.
    static QString toml(const LatSettings& settings, const Inputs& inputs);

    // The same as UTF-8 in two parts, the form the writer writes: the head (options to
    // bindings), whose size is fixed, and the window tables, which grow with the rules and
    // are appended on the writer's thread.
    static std::string head(const LatSettings& settings, const Inputs& inputs);
    static void appendWindowTables(std::string& text, const LatSettings& settings);

    // A column width (the default one, a preset) as the engine is given it: a fraction of the
    // display from 0.1 to 1.0, 0.5 for NaN. What the app shows of a width goes through here,
    // so a hand-edited 1e308 reads as the full width the engine uses.
    static double engineColumnWidth(double width);

    // A number as the configuration writes it: fixed-point with at most four decimals, at
    // least one ("0.5", "1.0", "-0.15"), a point whatever the locale; "0.0" for a value that
    // isn't finite. The diagnostics show numbers the same way. (`float` is a keyword.)
    static QString float_(double value);

    // A TOML basic string: quotes, backslashes and control characters escaped, everything
    // else as itself. Every string that reaches the configuration goes through here, so no
    // settings value can add a key or a table.
    static QString quote(const QString& text);

    // "#RRGGBB" in sRGB; nothing for a colour that isn't valid.
    static std::optional<QString> hex(const QColor& color);

    // The focus ring's colour: the chosen colour's hex, or for the accent colour `accent`'s,
    // "#0A84FF" when it isn't valid.
    static QString highlightHex(const LatSettings& settings, const QColor& accent);

    // Every catalogue action's combinations in force (overrides, else the defaults; an action
    // switched off has no entry), then the workspace bindings.
    static QList<Binding> bindings(const LatSettings& settings);

    // Appends the two padding lines of a window table, both `h`.
    static void padding(qint64 h, QString& text);

    // A window table's name for a bundle identifier: "app_" and the identifier lower-cased,
    // with everything but ASCII letters, digits and "_" made "_".
    static QString safeName(const QString& bundleId);

    // `name`, or the first of name_2, name_3, … that isn't taken yet; the result is added to
    // `taken`.
    static QString uniqueName(const QString& name, QSet<QString>& taken);
};
