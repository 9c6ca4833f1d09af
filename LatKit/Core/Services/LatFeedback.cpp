#include "Core/Services/LatFeedback.h"

#include "Base/LatAtomicFile.h"
#include "Base/LatText.h"
#include "Core/App/LatApp.h"
#include "Core/App/LatPaths.h"
#include "Core/Services/LatDiagnostics.h"
#include "Platform/Workspace.h"

#include <QDir>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<LatFeedbackKind> LatFeedbackKind::fromRawValue(const QString& rawValue)
{
    for (const LatFeedbackKind kind : allCases()) {
        if (kind.rawValue() == rawValue)
            return kind;
    }
    return std::nullopt;
}

QList<LatFeedbackKind> LatFeedbackKind::allCases() { return {bug, idea, other}; }

QString LatFeedbackKind::rawValue() const
{
    switch (m_value) {
    case bug: return QStringLiteral("Bug");
    case idea: return QStringLiteral("Idea");
    case other: break;
    }
    return QStringLiteral("Other");
}

QString LatFeedbackKind::prompt() const
{
    return m_value == bug ? QStringLiteral("What happened?") : QStringLiteral("What would you like?");
}

namespace {

bool isNewline(QChar c)
{
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029: return true;
    default: return false;
    }
}

// Text with half a surrogate pair has no UTF-8 form; it can't be encoded at all.
bool encodable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

QByteArray percentEncoded(const QString& text)
{
    // QByteArray::toPercentEncoding leaves exactly the unreserved characters (letters, digits
    // and "-._~") and writes upper-case hexadecimal digits.
    return encodable(text) ? text.toUtf8().toPercentEncoding() : QByteArray();
}

struct Fd
{
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The folder exists, is a real folder (not a link), belongs to this user and nobody else can
// enter it. A folder that was ever open to others is refused, not narrowed: narrowing would
// keep whatever was planted inside meanwhile (a link under the copy's name, a file someone
// else can still write through a descriptor they hold).
bool isPrivateFolder(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & 077) == 0;
}

} // namespace

QString LatFeedback::subject(LatFeedbackKind kind, const QString& message)
{
    QString text = message;
    for (QChar& c : text) {
        if (isNewline(c))
            c = u' ';
    }
    text = latTrimSpacesAndTabs(text);

    // 60 characters as the user sees them: a flag or an accented letter is one.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype cut = text.size();
    int count = 0;
    for (qsizetype pos = graphemes.toNextBoundary(); pos >= 0; pos = graphemes.toNextBoundary()) {
        if (++count == 60) {
            cut = pos;
            break;
        }
    }
    return QStringLiteral("Lattimo ") + kind.rawValue() + QStringLiteral(": ") + text.left(cut);
}

QString LatFeedback::body(const QString& message, const std::optional<QString>& diagnostics)
{
    QString text = message.trimmed();
    if (diagnostics)
        text += QStringLiteral("\n\n") + *diagnostics;
    return text;
}

std::optional<QUrl> LatFeedback::mailtoURL(const QString& to, const QString& subject, const QString& body)
{
    const QByteArray text = QByteArrayLiteral("mailto:") + to.toUtf8() + QByteArrayLiteral("?subject=")
                            + percentEncoded(subject) + QByteArrayLiteral("&body=") + percentEncoded(body);
    const QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QString> LatFeedback::tail(const QString& path, int lines)
{
    if (lines <= 0)
        return std::nullopt;
    // Only a regular file: a FIFO or a device under the log's name must neither hang the app
    // nor feed it endless bytes. Opened without blocking, then checked on the descriptor.
    const Fd file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0)
        return std::nullopt;
    struct stat st = {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const off_t length = ::lseek(file.fd, 0, SEEK_END);
    if (length < 0)
        return std::nullopt;
    const qint64 window = qint64(lines) * 512;
    const bool partial = window < qint64(length);
    ::lseek(file.fd, partial ? off_t(length - window) : 0, SEEK_SET);

    // At most the window: a log that grows meanwhile adds nothing beyond it.
    QByteArray bytes(qsizetype(std::min<qint64>(window, qint64(length))), Qt::Uninitialized);
    qsizetype total = 0;
    while (total < bytes.size()) {
        const ssize_t got = ::read(file.fd, bytes.data() + total, size_t(bytes.size() - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        total += got;
    }
    bytes.truncate(total);
    if (bytes.isEmpty())
        return std::nullopt;

    QStringList pieces = QString::fromUtf8(bytes).split(u'\n');
    if (partial && !pieces.isEmpty())
        pieces.removeFirst();
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    if (pieces.size() > lines)
        pieces = pieces.mid(pieces.size() - lines);
    return pieces.join(u'\n') + u'\n';
}

QString LatFeedback::engineLogFile() { return LatPaths::logsDir() + QStringLiteral("/engine.log"); }

QString LatFeedback::logCopyFolder()
{
    // In the user's own cache rather than the shared temporary folder, where another user could
    // claim a predictable name first.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + QStringLiteral("/Lattimo/Lattimo-feedback");
}

QString LatFeedback::logCopyFile() { return logCopyFolder() + QStringLiteral("/Lattimo-engine-log.txt"); }

std::optional<QString> LatFeedback::trimmedLogCopy(const QString& path, int lines)
{
    const auto text = tail(path, lines);
    if (!text)
        return std::nullopt;
    const QString folder = logCopyFolder();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (!isPrivateFolder(folder))
        return std::nullopt; // the message goes without the copy
    // A link planted under the copy's name is replaced, never written through.
    LatAtomicFile::Options options;
    options.permissions = 0600;
    options.links = LatAtomicFile::Links::Replace;
    if (!LatAtomicFile::write(logCopyFile(), text->toUtf8(), options))
        return std::nullopt;
    return logCopyFile();
}

LatFeedback::ComposeResult LatFeedback::compose(LatFeedbackKind kind, const QString& message, bool includeDiagnostics)
{
    const QString subjectText = subject(kind, message);
    std::optional<QString> diagnostics;
    if (includeDiagnostics)
        diagnostics = LatDiagnostics::current().text();
    const QString bodyText = body(message, diagnostics);
    std::optional<QString> logCopy;
    if (includeDiagnostics)
        logCopy = trimmedLogCopy(engineLogFile(), logLineLimit);

    const auto url = mailtoURL(LatApp::feedbackEmail(), subjectText, bodyText);
    if (!url)
        return ComposeResult::failed();
    if (!LatWorkspaceService::shared().openUrl(*url))
        return ComposeResult::failed();
    return ComposeResult::mailto(logCopy);
}
