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

std::optional<QString> LinuxLoginItem::quotedExecArgument(const QString& argument)
{
    for (const QChar c : argument) {
        // A desktop-entry value is one line; nothing can carry a control character through.
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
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

LatLoginItemService::Status LinuxLoginItem::status() const
{
    const auto contents = LatRegularFile::read(autostartFile(), 64 * 1024);
    if (!contents)
        return Status::notRegistered;
    bool inEntry = false;
    const QList<QByteArray> lines = contents->bytes.split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (inEntry && eq > 0 && line.left(eq).trimmed() == "Hidden" && line.mid(eq + 1).trimmed() == "true")
            return Status::notRegistered;
    }
    return Status::enabled;
}

bool LinuxLoginItem::registerItem()
{
    const QString program = m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program;
    const auto exec = quotedExecArgument(program);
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
