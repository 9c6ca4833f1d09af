#include "Platform/LatService.h"
#include "Platform/LoginItem.h"
#include "Platform/linux/LinuxLoginItem.h"

#include "Core/LatAtomicFile.h"
#include "Core/LatRegularFile.h"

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

namespace {

// A desktop-entry boolean as GLib reads it: "true" or "1", "false" or "0"; nothing for
// anything else (GLib can't interpret it).
std::optional<bool> booleanValue(const QByteArray& value)
{
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0")
        return false;
    return std::nullopt;
}

} // namespace

LatLoginItemService::Status LinuxLoginItem::status() const
{
    const auto contents = LatRegularFile::read(autostartFile(), 64 * 1024);
    if (!contents)
        return Status::notRegistered;
    // Read as the desktop reads it: only keys of the [Desktop Entry] group count (a group
    // named twice is one group), a key given twice counts by its last value, and lines
    // starting with "#" are comments.
    std::optional<QByteArray> hidden;
    std::optional<QByteArray> gnomeEnabled;
    bool inEntry = false;
    const QList<QByteArray> lines = contents->bytes.split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inEntry || line.startsWith('#') || eq <= 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        if (key == "Hidden")
            hidden = line.mid(eq + 1).trimmed();
        else if (key == "X-GNOME-Autostart-enabled")
            gnomeEnabled = line.mid(eq + 1).trimmed();
    }
    // Hidden counts only when it reads as true; GNOME's key switches the entry off when it is
    // there and doesn't read as true (a value GLib can't read counts as false there).
    if (hidden && booleanValue(*hidden) == true)
        return Status::notRegistered;
    if (gnomeEnabled && booleanValue(*gnomeEnabled) != true)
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
