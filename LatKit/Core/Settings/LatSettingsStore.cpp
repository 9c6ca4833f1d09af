#include "Core/Settings/LatSettingsStore.h"
#include "Base/LatAtomicFile.h"
#include "Base/LatFileWriter.h"
#include "Base/LatSharedInstance.h"
#include "Core/App/LatPaths.h"

LatSettingsStore& LatSettingsStore::shared()
{
    return LatSharedInstance<LatSettingsStore>::get([] { return new LatSettingsStore(LatSettings::load()); });
}

LatSettingsStore::LatSettingsStore(LatSettings settings)
    : m_settings(std::move(settings)), m_settingsError(LatSettings::leftAloneReason())
{
    connect(&LatFileWriter::shared(), &LatFileWriter::written, this, &LatSettingsStore::noteSaveResult);
}

void LatSettingsStore::setSettings(const LatSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    // Queued before anyone hears of the change, so the files are written in the order of the
    // changes: settings.json, then engine.toml. A failed save doesn't stop the change: it
    // still holds in memory and is still announced, so the engine configuration and the
    // appearance follow it.
    save();
    emit settingsChanged();
}

void LatSettingsStore::save()
{
    const QString path = LatPaths::settingsFile();
    // A linked file that didn't decode is the user's to repair: nothing is queued.
    if (const QString leftAlone = LatSettings::leftAloneReason(); !leftAlone.isEmpty()) {
        LatAtomicFile::noteFailure(path, leftAlone);
        noteSaveResult(path, leftAlone);
        return;
    }
    // Encoded on the writer's thread from a copy (the rules list is shared, not copied): with
    // thousands of rules the JSON is most of what a change costs, and a change superseded
    // before its turn is never encoded. A value too large to read back fails there and comes
    // back as this file's result; one JSON can't hold (a NaN) is skipped quietly, as always.
    LatFileWriter::shared().submit(
        {path, {}, {}, true, false, [settings = m_settings](QString* why) { return settings.encodeForFile(why); }});
}

void LatSettingsStore::reload()
{
    const QString wasLeftAlone = LatSettings::leftAloneReason();
    setSettings(LatSettings::load());
    // The file as it is now decides whether it is left alone, also when the value didn't
    // change and nothing was saved.
    const QString leftAlone = LatSettings::leftAloneReason();
    if (!leftAlone.isEmpty() || (!wasLeftAlone.isEmpty() && m_settingsError == wasLeftAlone))
        noteSaveResult(LatPaths::settingsFile(), leftAlone);
}

QString LatSettingsStore::saveError() const { return !m_settingsError.isEmpty() ? m_settingsError : m_configError; }

void LatSettingsStore::noteSaveResult(const QString& path, const QString& error)
{
    QString* slot = nullptr;
    if (path == LatPaths::settingsFile())
        slot = &m_settingsError;
    else if (path == LatPaths::engineConfigFile())
        slot = &m_configError;
    if (!slot || *slot == error)
        return;
    const QString before = saveError();
    *slot = error;
    if (saveError() != before)
        emit saveErrorChanged();
}

void LatSettingsStore::flushWrites() { LatFileWriter::shared().flush(); }
