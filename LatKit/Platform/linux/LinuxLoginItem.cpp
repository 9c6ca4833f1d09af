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

LatLoginItemService::Status LinuxLoginItem::status() const
{
    const auto entry = LatDesktopEntry::read(autostartFile(), 64 * 1024);
    if (!entry)
        return Status::notRegistered;
    // Hidden counts only when it reads as true; GNOME's key switches the entry off when it is
    // there and doesn't read as true (a value GLib can't read counts as false there).
    if (entry->boolean(QStringLiteral("Hidden")) == true)
        return Status::notRegistered;
    if (entry->contains(QStringLiteral("X-GNOME-Autostart-enabled"))
        && entry->boolean(QStringLiteral("X-GNOME-Autostart-enabled")) != true)
        return Status::notRegistered;
    return Status::enabled;
}

bool LinuxLoginItem::registerItem()
{
    const QString program = m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program;
    const auto exec = execValue(program);
    if (program.isEmpty() || !exec)
        return false;
    const QString path = autostartFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Lattimo\nExec=%1\n").arg(*exec);
    return LatAtomicFile::write(path, text.toUtf8());
}

bool LinuxLoginItem::unregisterItem()
{
    const QString path = autostartFile();
    return !QFileInfo::exists(path) || QFile::remove(path);
}

LatLoginItemService& LatLoginItemService::shared() { return LatService<LatLoginItemService>::get(); }

std::unique_ptr<LatLoginItemService> LatLoginItemService::makeDefault() { return std::make_unique<LinuxLoginItem>(); }
