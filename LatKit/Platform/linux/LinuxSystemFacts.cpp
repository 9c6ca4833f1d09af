/*
 * Answers system questions from files under /etc, /usr/lib, /sys and /proc, from uname() and from
 * Qt's build architecture, giving none where a source is missing, unreadable or blank.
 */
#include "Platform/LatService.h"
#include "Platform/SystemFacts.h"

#include "Base/LatRegularFile.h"

#include <QList>
#include <QSysInfo>

#include <sys/utsname.h>

namespace {

// Trims, and turns an all-blank string into none.
std::optional<QString> nonEmpty(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Reads at most 1 MiB; none when the file can't be read.
std::optional<QByteArray> readSmall(const char* path)
{
    auto contents = LatRegularFile::read(QString::fromLatin1(path), 1024 * 1024);
    if (!contents)
        return std::nullopt;
    return contents->bytes;
}

// One value of os-release(5): KEY=value, the value possibly in quotes with backslash escapes.
std::optional<QString> osReleaseValue(const QByteArray& text, const QByteArray& key)
{
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        // The '=' keeps a key from matching a longer one, such as VERSION matching VERSION_ID.
        if (!line.startsWith(key + '='))
            continue;
        QByteArray value = line.mid(key.size() + 1);
        // Only a value wrapped in the same quote at both ends is unquoted.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
            QByteArray unescaped;
            for (qsizetype i = 0; i < value.size(); ++i) {
                // A backslash is dropped and the character after it kept, so "say \"hi\"" gives
                // say "hi"; a backslash at the very end stays.
                if (value[i] == '\\' && i + 1 < value.size())
                    ++i;
                unescaped += value[i];
            }
            value = unescaped;
        }
        // The first line with the key decides, even when its value is blank.
        return nonEmpty(QString::fromUtf8(value));
    }
    return std::nullopt;
}

class LinuxSystemFacts final : public LatSystemFactsService
{
public:
    std::optional<QString> osVersion() const override
    {
        auto text = readSmall("/etc/os-release");
        // The second path is read only when the first can't be.
        if (!text)
            text = readSmall("/usr/lib/os-release");
        if (text) {
            if (auto pretty = osReleaseValue(*text, "PRETTY_NAME"))
                return pretty;
            auto name = osReleaseValue(*text, "NAME");
            auto version = osReleaseValue(*text, "VERSION_ID");
            // Without PRETTY_NAME, NAME=Name and VERSION_ID=1.2 give "Name 1.2".
            if (name)
                return version ? *name + u' ' + *version : *name;
        }
        // With no usable release file, the kernel's name from uname stands in.
        utsname u = {};
        if (::uname(&u) != 0)
            return std::nullopt;
        return nonEmpty(QString::fromUtf8(u.sysname));
    }

    std::optional<QString> kernelBuild() const override
    {
        utsname u = {};
        if (::uname(&u) != 0)
            return std::nullopt;
        return nonEmpty(QString::fromUtf8(u.release));
    }

    std::optional<QString> machineModel() const override
    {
        const auto text = readSmall("/sys/class/dmi/id/product_name");
        return text ? nonEmpty(QString::fromUtf8(*text)) : std::nullopt;
    }

    std::optional<QString> processorBrand() const override
    {
        const auto text = readSmall("/proc/cpuinfo");
        if (!text)
            return std::nullopt;
        for (const QByteArray& line : text->split('\n')) {
            const qsizetype colon = line.indexOf(':');
            // The first "model name" line wins, that of the first processor listed.
            if (colon > 0 && line.left(colon).trimmed() == "model name")
                return nonEmpty(QString::fromUtf8(line.mid(colon + 1)));
        }
        return std::nullopt;
    }

    QString architecture() const override
    {
        const QString arch = QSysInfo::buildCpuArchitecture();
        // The names the original uses for the two common processors.
        if (arch == QLatin1String("arm64") || arch == QLatin1String("aarch64"))
            return QStringLiteral("arm64");
        // Any other name is returned as Qt gives it.
        return arch;
    }
};

} // namespace

LatSystemFactsService& LatSystemFactsService::shared() { return LatService<LatSystemFactsService>::get(); }

std::unique_ptr<LatSystemFactsService> LatSystemFactsService::makeDefault()
{
    return std::make_unique<LinuxSystemFacts>();
}
