#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The one way the application replaces a file. The bytes go to a temporary file beside the
// target; every write, the flush to disk and the close are checked, and only then is the
// temporary renamed over the target. On any failure (a full disk, a quota, a read-only
// folder) the temporary is removed and the old file stays whole: nothing the user had is
// ever replaced by a short file.
//
// Only a regular file (or a name where nothing is yet) is ever replaced. A link is followed to
// a regular file or to a missing name (a dangling link creates the file it names, as an editor
// would); a link to a device, a FIFO, a folder or a socket, a loop of links, or such a thing
// under the name itself is refused and left alone: `ln -s /dev/null engine.toml`, the usual way
// to switch a file off, must not turn the device into a regular file.
//
// A failed write is logged (category "lattimo.files") once per file and reason until a write
// of that file succeeds again, so a slider dragged against a read-only folder logs one line.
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

    // The file a write of `path` would replace: links followed as `links` says. Nothing, with
    // the reason in `error`, when the write would be refused (not a regular file, a loop).
    static std::optional<QString> target(const QString& path, Links links = Links::Follow, QString* error = nullptr);

    // The log of failures, shared with writers that refuse before writing (a value too large
    // to be read back): a failure is logged when its reason differs from the last one logged
    // for the file; a success forgets it. Safe from any thread.
    static void noteFailure(const QString& path, const QString& why);
    static void noteSuccess(const QString& path);
    // A folder the application has already said it can't write (once, at start, with the
    // reason): failures of the files directly in it aren't logged again, one by one. Writers
    // still get their errors.
    static void noteUnwritableFolder(const QString& folder);

    // Makes a write past the process's file-size limit (RLIMIT_FSIZE, `ulimit -f`) fail with
    // EFBIG through the normal error path, instead of the kernel's SIGXFSZ ending the process
    // with a partial temporary left behind. A handler that does nothing, not SIG_IGN: an
    // ignored signal would stay ignored in every program started from here (the engine),
    // a handler goes back to the default across exec. Once, early in main().
    static void catchFileSizeLimit();

    // The temporary name prefix of a target file name: ".settings.json." for "settings.json";
    // temporaries are prefix + random + ".tmp".
    static QString temporaryPrefix(const QString& fileName);

    // Removes the temporaries of `fileNames` in `folder` that a crashed writer left: only
    // regular files older than `minimumAgeSeconds` that no process holds. A writer holds an
    // exclusive flock on its temporary from creation until it is synced and closed, a moment
    // before the rename; a temporary a minute old whose lock can be taken is abandoned. The
    // number removed.
    static int removeStaleTemporaries(const QString& folder, const QStringList& fileNames, int minimumAgeSeconds = 60);
};
