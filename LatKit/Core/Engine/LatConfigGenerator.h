#pragma once

#include "Core/Settings/LatSettings.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class QColor;

// Renders the settings as the engine's configuration, "engine.toml", and keeps that file in
// step with the settings. The engine re-reads the file by itself when it changes, so every
// write replaces the whole file and nothing is sent to the engine.
//
// Rendering is a pure function of the settings, the pause flag and (for a focus ring in the
// accent colour) the system accent colour. Writing happens on every real settings change, on
// an accent-colour change while the ring follows it, and when the pause flag changes; never
// while custom-configuration mode is on, so a hand-edited file is kept. Main thread only; the
// files themselves are written by the background writer.
struct LatConfigGenerator
{
    // One [bindings] line: the engine action and its key-combination texts, in order.
    struct Binding
    {
        QString id;
        QStringList texts;

        bool operator==(const Binding&) const = default;
    };

    // ---- Rendering ----------------------------------------------------------------------

    // The complete configuration text, every line ended by a line feed. With
    // `pausingBindings` the [bindings] section is left empty. Every number is brought into
    // the range the engine's configuration allows (a NaN becomes the setting's default); the
    // settings themselves keep whatever they hold.
    static QString toml(const LatSettings& settings, bool pausingBindings);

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

    // The focus ring's colour: the chosen colour's hex, or for the accent colour the system's
    // (QPalette::Highlight), "#0A84FF" when there is none.
    static QString highlightHex(const LatSettings& settings);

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

    // ---- Writing ------------------------------------------------------------------------

    // Renders the settings and queues the replacement of "engine.toml" on the background
    // writer (LatFileWriter), unless they say custom mode; the switch to custom mode first
    // waits for the writes still queued. A write that fails leaves the old file; it is logged
    // once per reason and reported to the store (saveError()); the next trigger tries again.
    static void apply(const LatSettings& settings);

    // Follows the store's changes and the system accent colour from now on. Once only.
    static void startObserving();

    // True from the start of a shortcut recording to its end, so the engine doesn't act on
    // the keys being recorded. A change of the flag rewrites the file (outside custom mode).
    static bool pausesBindings();
    static void setPausesBindings(bool paused);

    // Queues the replacement of "engine.toml" with the settings' text on the background
    // writer whatever the mode (apply()'s write). What grows with the rules is
    // rendered on the writer's thread. A failure reaches the store like any other write of
    // the file.
    static void queueWrite(const LatSettings& settings);

    // The start-up write, whatever the mode (it also recreates a missing file in custom mode):
    // rendered and compared with the file on the spot, and queued on the writer only when it
    // differs, so an unchanged start leaves nothing for the engine's launch to wait for.
    static void writeAtStart(const LatSettings& settings);

    // Renders and replaces "engine.toml" at once, waiting for the disk, whatever the mode
    // (tools and tests; the application queues). False when the write failed.
    static bool write(const LatSettings& settings);
};
