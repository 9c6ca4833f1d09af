#pragma once

#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Settings/LatSettings.h"

#include <QColor>
#include <QObject>

// Keeps "engine.toml" in step with the settings. The engine re-reads the file by itself when it
// changes, so every write replaces the whole file and nothing is sent to the engine.
//
// One object, one write path: whatever asks for the file (the start, a settings change, an
// accent-colour change while the focus ring follows it, a shortcut recording pausing or
// resuming the bindings, the unpause at quit) ends in submit(), which renders the head here and
// queues the rest on the background writer (LatFileWriter). Nothing is written while custom-
// configuration mode is on, so a hand-edited file is kept. Main thread only.
class LatConfigWriter final : public QObject
{
public:
    static LatConfigWriter& shared();

    // What the renderer is given besides the settings: the system accent colour, the
    // application's shortcut catalogue, and `pausingBindings`.
    static LatConfigGenerator::Inputs inputs(bool pausingBindings);
    // The palette's Highlight, which the application palette leaves to the desktop; invalid
    // without a GUI application (a core-only program has no palette).
    static QColor systemAccent();

    // Follows the store's changes and the system accent colour from now on. Once only.
    void startObserving();

    // A settings change: queues the file's replacement (submit()) unless the settings say
    // custom mode; the switch to custom mode first waits for the writes still queued, and
    // clears an earlier failure to write the file, which is the user's now.
    void apply(const LatSettings& settings);

    // True from the start of a shortcut recording to its end, so the engine doesn't act on
    // the keys being recorded. A change of the flag rewrites the file (outside custom mode).
    bool pausesBindings() const { return m_pausesBindings; }
    void setPausesBindings(bool paused);

    // The one write path, whatever the mode (the start uses it directly: it also recreates a
    // missing file in custom mode). The head is rendered here, where the palette and the
    // translated catalogue may be read; the window tables, which grow with the rules, on the
    // writer's thread from a copy of the settings, and only when this write wasn't superseded
    // before its turn. There the text is compared with the file and written only when the
    // bytes differ, so an unchanged start or change costs no flush to disk and no engine
    // reload. A failure is logged once per reason and reaches the store (saveError()); the
    // next trigger tries again.
    void submit(const LatSettings& settings);

    // submit(), then waits for the disk (tools and tests; the application never waits). False
    // when the write failed.
    bool write(const LatSettings& settings);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void accentMayHaveChanged();

    bool m_observing = false;
    bool m_pausesBindings = false;
    // Custom mode as the last apply() saw it.
    bool m_sawCustomMode = false;
    // The accent of the last look, so a palette change that keeps it (light and dark) writes
    // nothing.
    QColor m_accent;
};
