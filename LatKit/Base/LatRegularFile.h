#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reading files that other programs or the user put in place. Only a regular file (a link to
// one is followed) of a bounded size is read: a FIFO, a device or a socket under an expected
// name must neither hang the application nor feed it endless bytes.
struct LatRegularFile
{
    struct Contents
    {
        QByteArray bytes;
        unsigned permissions = 0; // the file's mode bits (0777 part)
    };

    // True when `path` names a regular file, after following links. Opens nothing.
    static bool isRegularFile(const QString& path);
    // True when read() would take the file as far as can be told without opening it: a regular
    // file (links followed) of at most `maxBytes` that this user may read.
    static bool isReadable(const QString& path, qint64 maxBytes);

    // The whole file, when it is a regular file of at most `maxBytes`; nothing otherwise or on
    // any error.
    static std::optional<Contents> read(const QString& path, qint64 maxBytes);
    // The last `maxBytes` of a regular file (the whole file when it is shorter), read without
    // touching the rest however large it is; nothing when it isn't one or on any error.
    static std::optional<QByteArray> tail(const QString& path, qint64 maxBytes);
};
