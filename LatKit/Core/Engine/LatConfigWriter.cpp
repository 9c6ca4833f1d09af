#include "Core/Engine/LatConfigWriter.h"

#include "Base/LatFileWriter.h"
#include "Base/LatSharedInstance.h"
#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Core/Settings/LatShortcuts.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

LatConfigWriter& LatConfigWriter::shared()
{
    return LatSharedInstance<LatConfigWriter>::get([] { return new LatConfigWriter; });
}

QColor LatConfigWriter::systemAccent()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QColor();
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

LatConfigGenerator::Inputs LatConfigWriter::inputs(bool pausingBindings)
{
    return {systemAccent(), pausingBindings, LatShortcuts::actions()};
}

void LatConfigWriter::startObserving()
{
    if (m_observing)
        return;
    m_observing = true;
    m_accent = systemAccent();
    // Connected first (from the application's constructor), so the file's write is queued
    // right behind settings.json's. Both live for the rest of the run.
    connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this,
            [this] { apply(LatSettingsStore::shared().settings()); });
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool LatConfigWriter::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application sees every object's events; the palette change is sent to
    // each window too, and to the application once.
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
        accentMayHaveChanged();
    return false;
}

void LatConfigWriter::accentMayHaveChanged()
{
    const QColor accent = systemAccent();
    if (accent == m_accent)
        return;
    m_accent = accent;
    // Every other focus ring renders the same text whatever the accent.
    const LatSettings& settings = LatSettingsStore::shared().settings();
    const auto ring = settings.activeHighlight();
    if ((ring == LatSettings::ActiveHighlight::border || ring == LatSettings::ActiveHighlight::glow)
        && settings.highlightColor() == LatSettings::HighlightColor::accent)
        apply(settings);
}

void LatConfigWriter::setPausesBindings(bool paused)
{
    if (paused == m_pausesBindings)
        return;
    m_pausesBindings = paused;
    apply(LatSettingsStore::shared().settings());
}

void LatConfigWriter::apply(const LatSettings& settings)
{
    if (settings.useCustomConfigFile) {
        // No write still queued may land over the file the user is about to edit.
        if (!m_sawCustomMode) {
            m_sawCustomMode = true;
            LatFileWriter::shared().flush();
        }
        // The file is the user's now; an earlier failure to write it no longer matters.
        LatSettingsStore::shared().noteSaveResult(LatPaths::engineConfigFile(), QString());
        return;
    }
    m_sawCustomMode = false;
    submit(settings);
}

void LatConfigWriter::submit(const LatSettings& settings)
{
    LatFileWriter::Job job;
    job.path = LatPaths::engineConfigFile();
    // Replaced whole or not at all (the engine never reads half a file), and left alone when
    // it holds these very bytes: most changes and every start but the first render the same
    // text, and a rewrite would cost a flush to disk and an engine reload for nothing.
    job.skipWhenSame = true;
    job.make = [head = LatConfigGenerator::head(settings, inputs(m_pausesBindings)), settings](QString*) {
        std::string text = head;
        LatConfigGenerator::appendWindowTables(text, settings);
        return std::optional<QByteArray>(QByteArray(text.data(), qsizetype(text.size())));
    };
    LatFileWriter::shared().submit(std::move(job));
}

bool LatConfigWriter::write(const LatSettings& settings)
{
    const QString path = LatPaths::engineConfigFile();
    bool ok = true;
    // flush() delivers the results before it returns; only this file's last one counts.
    const QMetaObject::Connection heard = connect(&LatFileWriter::shared(), &LatFileWriter::written, this,
                                                  [&](const QString& written, const QString& error) {
                                                      if (written == path)
                                                          ok = error.isEmpty();
                                                  });
    submit(settings);
    LatFileWriter::shared().flush();
    disconnect(heard);
    return ok;
}
