#include "Platform/linux/LinuxLoginItem.h"
#include "Platform/LatService.h"
#include "Platform/LoginItem.h"
#include "Platform/linux/LatDesktopEntry.h"

#include "Base/LatAtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Creates the folder and any missing parents, one at a time, so a failure can say which
// folder and why (QDir::mkpath only says that it failed). Nothing when the folder is there.
std::optional<QString> makeFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString current;
    for (const QString& part : clean.split(u'/', Qt::SkipEmptyParts)) {
        current += u'/' + part;
        const QByteArray name = QFile::encodeName(current);
        struct stat info;
        if (::stat(name.constData(), &info) != 0) {
            if (::mkdir(name.constData(), 0777) == 0)
                continue;
            const int error = errno;
            if (error != EEXIST || ::stat(name.constData(), &info) != 0)
                return QStringLiteral("Can't create the folder %1: %2").arg(current, errnoText(error));
        }
        if (!S_ISDIR(info.st_mode))
            return QStringLiteral("%1 is not a folder").arg(current);
    }
    return std::nullopt;
}

} // namespace

QString LinuxLoginItem::autostartFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/lattimo.desktop");
}

std::optional<QString> LinuxLoginItem::quotedExecArgument(const QString& argument, bool alwaysQuote)
{
    for (const QChar c : argument) {
        // A desktop-entry value is one line; nothing can carry a control character through.
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    bool needsQuotes = alwaysQuote || argument.isEmpty();
    for (const QChar c : argument)
        needsQuotes = needsQuotes || reserved.contains(c);

    QString quoted;
    if (needsQuotes) {
        // Inside double quotes, the four characters ", `, $ and \ take a backslash.
        quoted += u'"';
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        quoted += u'"';
    } else {
        quoted = argument;
    }
    // Then the value itself is a desktop-entry string: a backslash is written twice, and a
    // literal percent sign is doubled so it isn't taken for a field code.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return quoted;
}

std::optional<QString> LinuxLoginItem::execValue(const QString& program)
{
    if (!program.contains(u'%'))
        return quotedExecArgument(program);
    // GLib (and so GNOME) refuses an entry whose first Exec word names no program, and it
    // looks before field codes are expanded: "%%" in that word names nothing. `env` is the
    // first word instead, and the path its argument, which is expanded at launch. env would
    // take an argument with "=" in it for a variable, so such a path can't be written.
    if (program.contains(u'='))
        return std::nullopt;
    const auto quoted = quotedExecArgument(program, true);
    if (!quoted)
        return std::nullopt;
    return QStringLiteral("env ") + *quoted;
}

QString LinuxLoginItem::program() const
{
    return m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program;
}

bool LinuxLoginItem::fail(QString why)
{
    m_lastError = std::move(why);
    return false;
}

LatLoginItemService::Status LinuxLoginItem::status() const
{
    const auto entry = LatDesktopEntry::read(autostartFile(), 64 * 1024);
    if (!entry) {
        // Where no Exec line can name the program, registering can't work until it moves.
        const QString path = program();
        return path.isEmpty() || !execValue(path) ? Status::notFound : Status::notRegistered;
    }
    // Hidden counts only when it reads as true; GNOME's key switches the entry off when it is
    // there and doesn't read as true (a value GLib can't read counts as false there).
    if (entry->boolean(QStringLiteral("Hidden")) == true)
        return Status::notRegistered;
    if (entry->contains(QStringLiteral("X-GNOME-Autostart-enabled"))
        && entry->boolean(QStringLiteral("X-GNOME-Autostart-enabled")) != true)
        return Status::notRegistered;
    return Status::enabled;
}

bool LinuxLoginItem::startsThisProgram() const
{
    const auto entry = LatDesktopEntry::read(autostartFile(), 64 * 1024);
    const auto exec = execValue(program());
    return entry && exec && entry->string(QStringLiteral("Exec")) == *exec;
}

bool LinuxLoginItem::registerItem()
{
    m_lastError.clear();
    const QString path = program();
    const auto exec = path.isEmpty() ? std::nullopt : execValue(path);
    if (!exec)
        return fail(QStringLiteral("No autostart entry can start Lattimo from %1").arg(path));
    const QString file = autostartFile();
    if (const auto problem = makeFolder(QFileInfo(file).absolutePath()))
        return fail(*problem);
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Lattimo\nExec=%1\n").arg(*exec);
    QString error;
    if (!LatAtomicFile::write(file, text.toUtf8(), LatAtomicFile::Options{}, &error))
        return fail(QStringLiteral("Can't write %1 (%2)").arg(file, error));
    return true;
}

bool LinuxLoginItem::unregisterItem()
{
    m_lastError.clear();
    const QString file = autostartFile();
    if (::unlink(QFile::encodeName(file).constData()) == 0 || errno == ENOENT)
        return true;
    const int error = errno;
    // ENOTDIR: a file where the autostart folder should be; then there is no entry either.
    if (error == ENOTDIR)
        return true;
    return fail(QStringLiteral("Can't remove %1: %2").arg(file, errnoText(error)));
}

LatLoginItemService& LatLoginItemService::shared() { return LatService<LatLoginItemService>::get(); }

std::unique_ptr<LatLoginItemService> LatLoginItemService::makeDefault() { return std::make_unique<LinuxLoginItem>(); }
