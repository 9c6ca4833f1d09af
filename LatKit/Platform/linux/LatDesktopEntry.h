#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The [Desktop Entry] group of a desktop file, read as the desktop reads it: only that group's
// keys count (a group named twice is one group), a key given twice counts by its last value,
// lines starting with "#" are comments, and keys before the first group belong to none.
// Values are kept as written; the typed readers undo the format's escapes.
class LatDesktopEntry
{
public:
    // The entry of a regular file of at most `maxBytes`; nothing for anything else.
    static std::optional<LatDesktopEntry> read(const QString& path, qint64 maxBytes = 1024 * 1024);
    // `group` reads another group of the file the same way, such as "Desktop Action NewWindow".
    static LatDesktopEntry parse(QByteArrayView bytes, QByteArrayView group = "Desktop Entry");

    bool contains(const QString& key) const { return m_keys.contains(key); }
    // A string value with its escapes (\s \n \t \r \\) turned into characters; empty when absent.
    QString string(const QString& key) const;
    // A localised value: "Key[ll_CC]", else "Key[ll]", else "Key", for a locale name like "de_DE".
    QString localeString(const QString& key, const QString& locale) const;
    // A boolean as GLib reads it: "true" or "1", "false" or "0"; nothing when absent or
    // anything else.
    std::optional<bool> boolean(const QString& key) const;
    // The words of an Exec value: blank-separated, a double-quoted word taken whole with its
    // backslash escapes undone (after the string escapes). At most `wanted` words.
    QStringList execWords(const QString& key = QStringLiteral("Exec"), qsizetype wanted = 64) const;

    static QString unescaped(const QString& value);
    static QStringList splitExec(const QString& value, qsizetype wanted = 64);

private:
    QHash<QString, QString> m_keys;
};
