#pragma once

// Shared by the configuration tests: reading a rendered configuration back by section.
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Settings/LatSettingsStore.h"

#include <QFile>
#include <QStringList>
#include <optional>
#include <ostream>

// The lines of one section (after its header, up to the next empty line or the end of the
// text); nothing when the header isn't there.
inline std::optional<QStringList> sectionLines(const QString& toml, const QString& header)
{
    const QStringList lines = toml.split(QLatin1Char('\n'));
    const qsizetype at = lines.indexOf(header);
    if (at < 0)
        return std::nullopt;
    QStringList body;
    for (qsizetype i = at + 1; i < lines.size() && !lines[i].isEmpty(); ++i)
        body.append(lines[i]);
    return body;
}

// The headers of every section, in order.
inline QStringList sectionHeaders(const QString& toml)
{
    QStringList headers;
    for (const QString& line : toml.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            headers.append(line);
    }
    return headers;
}

inline QByteArray readBytes(const QString& path)
{
    // Written in the background: a reader waits for the queued writes, as the app's own do.
    LatSettingsStore::flushWrites();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString goldenPath(const char* name)
{
    return QStringLiteral(LAT_TEST_SOURCE_DIR "/unit/golden/") + QLatin1String(name);
}
