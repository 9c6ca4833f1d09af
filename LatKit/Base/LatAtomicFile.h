#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The one way the application replaces a file. The bytes go to a temporary file beside the
// target; every write, the flush to disk and the close are checked, and only then is the
// temporary renamed over the target. On any failure (a full disk, a quota, a read-only
// folder) the temporary is removed and the old file stays whole: nothing the user had is
// ever replaced by a short file.
//
// QSaveFile is not used for this: it buffers, and on a failed flush its commit() can still
// rename a short file over the good one.
struct LatAtomicFile
{
    enum class Links {
        Follow,  // a link at `path` is followed: its target is replaced (dotfile managers link)
        Replace, // a link at `path` is itself replaced; nothing is ever written through it
    };

    struct Options
    {
        // Mode bits of the new file. Unset: an existing target's bits are kept, a new file
        // gets 0666 less the umask.
        std::optional<unsigned> permissions;
        Links links = Links::Follow;
        // Only create: when anything is at the target already the write fails ("exists") and
        // leaves it alone, also when it appears while the bytes are being written.
        bool keepExisting = false;
    };

    // True when `bytes` are now the whole contents of `path`. On false, `error` (when given)
    // says why, and the file at `path` is as it was.
    static bool write(const QString& path, const QByteArray& bytes, const Options& options, QString* error = nullptr);
    static bool write(const QString& path, const QByteArray& bytes) { return write(path, bytes, Options{}); }
};
