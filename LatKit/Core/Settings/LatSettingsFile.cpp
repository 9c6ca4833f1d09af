// The settings file, settings.json: one JSON object whose keys are the field names.
#include "Base/LatAtomicFile.h"
#include "Base/LatFileWriter.h"
#include "Base/LatRegularFile.h"
#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettings.h"
#include "Core/Settings/LatSettingsTable.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcSettings, "lattimo.settings")

namespace {

// Called when settings.json gave nothing: the defaults apply, custom mode with them is off,
// and the next configuration write replaces engine.toml, which may be the user's own file.
// It is copied beside itself first, with its permissions. An existing copy is never replaced:
// while settings.json stays broken, each start would otherwise copy the file that the start
// before generated over the user's text.
void keepEngineConfig()
{
    const QString config = LatPaths::engineConfigFile();
    const QString kept = config + QStringLiteral(".bad");
    struct stat info;
    if (::lstat(QFile::encodeName(kept).constData(), &info) == 0)
        return;
    if (::stat(QFile::encodeName(config).constData(), &info) != 0)
        return; // nothing to keep
    const auto contents = LatRegularFile::read(config, LatSettings::fileLimit);
    LatAtomicFile::Options options;
    if (contents)
        options.permissions = contents->permissions;
    if (contents && LatAtomicFile::write(kept, contents->bytes, options))
        qCWarning(lcSettings).noquote() << QStringLiteral("%1 is kept as %2").arg(config, kept);
    else
        qCWarning(lcSettings).noquote() << QStringLiteral("%1 can't be kept as %2").arg(config, kept);
}

// Moves what is at `path` aside to `kept`, or, when something is there already (an earlier
// copy the user hasn't looked at), to the first free of kept.1, kept.2, … Never replaces
// anything. The name it went to, or nothing.
std::optional<QString> moveAside(const QString& path, const QString& kept)
{
    const QByteArray from = QFile::encodeName(path);
    for (int n = 0; n < 1000; ++n) {
        const QString name = n == 0 ? kept : QStringLiteral("%1.%2").arg(kept).arg(n);
        const QByteArray to = QFile::encodeName(name);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return name;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return std::nullopt;
        // A file system without the non-replacing rename: look first.
        struct stat info;
        if (::lstat(to.constData(), &info) == 0)
            continue;
        if (::rename(from.constData(), to.constData()) == 0)
            return name;
        return std::nullopt;
    }
    return std::nullopt;
}

// settings.json as a link to a file that didn't decode when it was loaded: the file is the
// user's (a dotfile repository's copy with merge markers, say), so no save of this session
// writes through the link. Which path it concerns, and why.
struct LeftAlone
{
    std::mutex mutex;
    QString path;
    QString why;
};

LeftAlone& leftAlone()
{
    // Never freed: the background writer may ask while the process ends.
    static auto* state = new LeftAlone;
    return *state;
}

void setLeftAlone(const QString& path, const QString& why)
{
    LeftAlone& state = leftAlone();
    std::lock_guard lock(state.mutex);
    state.path = path;
    state.why = why;
}

// ---- Reading ------------------------------------------------------------------------------
// Every reader takes one JSON value and fills `out`, or returns false and says why. Numbers
// come from Qt's parser, which is locale-independent and refuses what overflows a double.

bool readBool(const QJsonValue& json, bool& out, QString& why)
{
    if (!json.isBool()) {
        why = QStringLiteral("expected true or false");
        return false;
    }
    out = json.toBool();
    return true;
}

bool readInt(const QJsonValue& json, qint64& out, QString& why)
{
    // toInteger() gives its fallback (0) for a fraction or a number past 64 bits; a real 0
    // reads back as 0.0.
    const qint64 whole = json.toInteger();
    if (!json.isDouble() || (whole == 0 && json.toDouble() != 0.0)) {
        why = QStringLiteral("expected an integer");
        return false;
    }
    out = whole;
    return true;
}

bool readDouble(const QJsonValue& json, double& out, QString& why)
{
    if (!json.isDouble()) {
        why = QStringLiteral("expected a number");
        return false;
    }
    out = json.toDouble();
    return true;
}

bool readString(const QJsonValue& json, QString& out, QString& why)
{
    if (!json.isString()) {
        why = QStringLiteral("expected a string");
        return false;
    }
    out = json.toString();
    return true;
}

template <typename Enum>
bool readCase(const QJsonValue& json, Enum& out, QString& why)
{
    const auto found = Enum::fromRawValue(json.toString());
    if (!json.isString() || !found) {
        why = QStringLiteral("no such case");
        return false;
    }
    out = *found;
    return true;
}

template <typename T, typename Read>
bool readList(const QJsonValue& json, QList<T>& out, QString& why, Read read)
{
    if (!json.isArray()) {
        why = QStringLiteral("expected an array");
        return false;
    }
    const QJsonArray array = json.toArray();
    out.clear();
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        T element{};
        if (!read(array.at(i), element, why)) {
            why = QStringLiteral("[%1]: %2").arg(i).arg(why);
            return false;
        }
        out.append(std::move(element));
    }
    return true;
}

bool readObject(const QJsonValue& json, QJsonObject& out, QString& why)
{
    if (!json.isObject()) {
        why = QStringLiteral("expected an object");
        return false;
    }
    out = json.toObject();
    return true;
}

// Reads the keys of one object; the first failure names the key.
class Fields
{
public:
    Fields(const QJsonObject& object, QString& why) : m_object(object), m_why(why) {}

    template <typename T, typename Read>
    bool required(const char* key, T& out, Read read)
    {
        const auto it = m_object.constFind(QLatin1String(key));
        if (it == m_object.constEnd()) {
            m_why = QStringLiteral("\"%1\": missing").arg(QLatin1String(key));
            return false;
        }
        return take(key, *it, out, read);
    }

    // Missing and null both mean absent.
    template <typename T, typename Read>
    bool optional(const char* key, std::optional<T>& out, Read read)
    {
        const QJsonValue json = m_object.value(QLatin1String(key));
        out.reset();
        if (json.isUndefined() || json.isNull())
            return true;
        T value{};
        if (!take(key, json, value, read))
            return false;
        out = std::move(value);
        return true;
    }

private:
    template <typename T, typename Read>
    bool take(const char* key, const QJsonValue& json, T& out, Read read)
    {
        QString why;
        if (read(json, out, why))
            return true;
        m_why = QStringLiteral("\"%1\": %2").arg(QLatin1String(key), why);
        return false;
    }

    const QJsonObject& m_object;
    QString& m_why;
};

bool readEdges(const QJsonValue& json, ScreenEdges& out, QString& why)
{
    QJsonObject object;
    if (!readObject(json, object, why))
        return false;
    Fields fields(object, why);
    return fields.required("top", out.top, readInt) && fields.required("bottom", out.bottom, readInt)
           && fields.required("left", out.left, readInt) && fields.required("right", out.right, readInt);
}

bool readCombo(const QJsonValue& json, LatKeyCombo& out, QString& why)
{
    const auto combo = LatKeyCombo::fromJson(json);
    if (!combo) {
        why = QStringLiteral("expected a key combination");
        return false;
    }
    out = *combo;
    return true;
}

bool readCombos(const QJsonValue& json, QList<LatKeyCombo>& out, QString& why)
{
    return readList(json, out, why, readCombo);
}

bool readOverrides(const QJsonValue& json, LatSettings::ShortcutOverrides& out, QString& why)
{
    QJsonObject object;
    if (!readObject(json, object, why))
        return false;
    out.clear();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        QList<LatKeyCombo> combos;
        if (!readCombos(it.value(), combos, why)) {
            why = QStringLiteral("\"%1\": %2").arg(it.key(), why);
            return false;
        }
        out.insert(it.key(), combos);
    }
    return true;
}

// One of two keys: {"width": {"_0": 0.66}} or {"float": {}}. Other keys are not looked at.
bool readAction(const QJsonValue& json, RuleAction& out, QString& why)
{
    QJsonObject object;
    if (!readObject(json, object, why))
        return false;
    const bool isWidth = object.contains(QLatin1String("width"));
    const bool isFloat = object.contains(QLatin1String("float"));
    if (isWidth == isFloat) {
        why = QStringLiteral("Invalid number of keys found, expected one.");
        return false;
    }
    Fields fields(object, why);
    if (isFloat) {
        QJsonObject ignored;
        if (!fields.required("float", ignored, readObject))
            return false;
        out = RuleAction::float_();
        return true;
    }
    QJsonObject payload;
    double width = 0;
    if (!fields.required("width", payload, readObject) || !Fields(payload, why).required("_0", width, readDouble))
        return false;
    out = RuleAction::width(width);
    return true;
}

bool readRule(const QJsonValue& json, AppRule& out, QString& why)
{
    QJsonObject object;
    if (!readObject(json, object, why))
        return false;
    Fields fields(object, why);
    return fields.required("bundleId", out.bundleId, readString) && fields.required("appName", out.appName, readString)
           && fields.required("action", out.action, readAction) && fields.optional("stack", out.stack, readBool)
           && fields.optional("height", out.height, readDouble);
}

bool readWidths(const QJsonValue& json, QList<double>& out, QString& why)
{
    return readList(json, out, why, readDouble);
}
bool readRules(const QJsonValue& json, QList<AppRule>& out, QString& why) { return readList(json, out, why, readRule); }

// ---- Writing ------------------------------------------------------------------------------

QJsonArray combosJson(const QList<LatKeyCombo>& combos)
{
    QJsonArray array;
    for (const LatKeyCombo& combo : combos)
        array.append(combo.toJson());
    return array;
}

QJsonObject actionJson(const RuleAction& action)
{
    if (const auto width = action.widthValue())
        return {{QStringLiteral("width"), QJsonObject{{QStringLiteral("_0"), *width}}}};
    return {{QStringLiteral("float"), QJsonObject()}};
}

QJsonObject ruleJson(const AppRule& rule)
{
    QJsonObject object{
        {QStringLiteral("bundleId"), rule.bundleId},
        {QStringLiteral("appName"), rule.appName},
        {QStringLiteral("action"), actionJson(rule.action)},
    };
    if (rule.stack)
        object.insert(QStringLiteral("stack"), *rule.stack);
    if (rule.height)
        object.insert(QStringLiteral("height"), *rule.height);
    return object;
}

// ---- One codec per value type -------------------------------------------------------------
// How a setting's value reads from and writes to JSON, chosen by its type; the table says
// which member and key. A nested enumeration is its raw value.

template <typename T>
concept RawValued = requires(const T& value)
{
    T::fromRawValue(QString());
    value.rawValue();
};

template <typename T>
struct Codec;

template <>
struct Codec<bool>
{
    static constexpr auto read = readBool;
    static QJsonValue write(bool value) { return value; }
};

template <>
struct Codec<qint64>
{
    static constexpr auto read = readInt;
    static QJsonValue write(qint64 value) { return value; }
};

template <>
struct Codec<double>
{
    static constexpr auto read = readDouble;
    static QJsonValue write(double value) { return value; }
};

template <>
struct Codec<QString>
{
    static constexpr auto read = readString;
    static QJsonValue write(const QString& value) { return value; }
};

template <RawValued T>
struct Codec<T>
{
    static constexpr auto read = readCase<T>;
    static QJsonValue write(const T& value) { return value.rawValue(); }
};

template <>
struct Codec<QList<double>>
{
    static constexpr auto read = readWidths;
    static QJsonValue write(const QList<double>& values)
    {
        QJsonArray array;
        for (double value : values)
            array.append(value);
        return array;
    }
};

template <>
struct Codec<QList<AppRule>>
{
    static constexpr auto read = readRules;
    static QJsonValue write(const QList<AppRule>& rules)
    {
        QJsonArray array;
        for (const AppRule& rule : rules)
            array.append(ruleJson(rule));
        return array;
    }
};

template <>
struct Codec<ScreenEdges>
{
    static constexpr auto read = readEdges;
    static QJsonValue write(const ScreenEdges& edges)
    {
        return QJsonObject{
            {QStringLiteral("top"), edges.top},
            {QStringLiteral("bottom"), edges.bottom},
            {QStringLiteral("left"), edges.left},
            {QStringLiteral("right"), edges.right},
        };
    }
};

template <>
struct Codec<LatSettings::ShortcutOverrides>
{
    static constexpr auto read = readOverrides;
    static QJsonValue write(const LatSettings::ShortcutOverrides& overrides)
    {
        QJsonObject object;
        for (auto it = overrides.constBegin(); it != overrides.constEnd(); ++it)
            object.insert(it.key(), combosJson(it.value()));
        return object;
    }
};

bool readSettings(const QJsonObject& object, LatSettings& s, QString& why)
{
    Fields fields(object, why);
    bool ok = true;
    LatSettingsTable::forEach([&](const auto& setting) {
        using Setting = std::decay_t<decltype(setting)>;
        using Read = Codec<typename Setting::Value>;
        if (!ok)
            return; // the first failure names its key
        if constexpr (Setting::isOptional)
            ok = fields.optional(setting.key, s.*setting.member, Read::read);
        else
            ok = fields.required(setting.key, s.*setting.member, Read::read);
    });
    return ok;
}

// JSON has no form for NaN or infinity (Qt would write null, which then fails to load and
// would cost the user every setting), so such a value is never written.
bool isFinite(double value) { return std::isfinite(value); }
bool isFinite(const QList<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double value) { return isFinite(value); });
}
bool isFinite(const QList<AppRule>& rules)
{
    return std::all_of(rules.begin(), rules.end(), [](const AppRule& rule) {
        return isFinite(rule.action.widthValue().value_or(0)) && isFinite(rule.height.value_or(0));
    });
}
template <typename T>
bool isFinite(const T&)
{
    return true; // holds no floating-point number
}

bool allNumbersFinite(const LatSettings& s)
{
    bool finite = true;
    LatSettingsTable::forEach([&](const auto& setting) {
        const auto& value = s.*setting.member;
        if constexpr (std::decay_t<decltype(setting)>::isOptional)
            finite = finite && (!value || isFinite(*value));
        else
            finite = finite && isFinite(value);
    });
    return finite;
}

QJsonObject settingsJson(const LatSettings& s)
{
    QJsonObject object;
    LatSettingsTable::forEach([&](const auto& setting) {
        using Setting = std::decay_t<decltype(setting)>;
        using Write = Codec<typename Setting::Value>;
        const auto& value = s.*setting.member;
        if constexpr (Setting::isOptional) {
            if (value)
                object.insert(QLatin1String(setting.key), Write::write(*value));
        } else {
            object.insert(QLatin1String(setting.key), Write::write(value));
        }
    });
    return object;
}

} // namespace
std::optional<LatSettings> LatSettings::decode(const QByteArray& json, QString* error)
{
    QString why;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    LatSettings settings;
    if (parseError.error != QJsonParseError::NoError)
        why = parseError.errorString();
    else if (!document.isObject())
        why = QStringLiteral("expected an object");
    else if (readSettings(document.object(), settings, why))
        return settings;
    if (error)
        *error = why;
    return std::nullopt;
}

std::optional<QByteArray> LatSettings::encode() const
{
    if (!allNumbersFinite(*this))
        return std::nullopt;
    // QJsonObject keeps its keys sorted, nested objects included.
    return QJsonDocument(settingsJson(*this)).toJson(QJsonDocument::Indented);
}

std::optional<QByteArray> LatSettings::encodeForFile(QString* error) const
{
    if (!allNumbersFinite(*this))
        return std::nullopt;
    const QJsonDocument document(settingsJson(*this));
    QByteArray bytes = document.toJson(QJsonDocument::Indented);
    if (bytes.size() <= fileLimit)
        return bytes;
    // Thousands of rules: the indentation alone can pass the limit that loading keeps.
    bytes = document.toJson(QJsonDocument::Compact);
    if (bytes.size() <= fileLimit)
        return bytes;
    if (error)
        *error = QStringLiteral("the settings are too large to save (%1 MB; at most %2 MB can be read back)")
                     .arg(double(bytes.size()) / (1024.0 * 1024.0), 0, 'f', 1)
                     .arg(fileLimit / (1024 * 1024));
    return std::nullopt;
}

QString LatSettings::leftAloneReason()
{
    LeftAlone& state = leftAlone();
    std::lock_guard lock(state.mutex);
    return state.path == LatPaths::settingsFile() ? state.why : QString();
}

LatSettings LatSettings::load()
{
    // A change still on its way to the file is part of what the file holds.
    LatFileWriter::shared().flush();
    const QString path = LatPaths::settingsFile();
    const QString kept = path + QStringLiteral(".bad");
    // What this load finds decides; an earlier one's finding goes.
    setLeftAlone({}, {});
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return LatSettings(); // a fresh installation (or a link to nothing)
        qCWarning(lcSettings).noquote() << QStringLiteral("%1 can't be read (%2); the defaults apply")
                                               .arg(path, QString::fromLocal8Bit(std::strerror(error)));
        keepEngineConfig();
        return LatSettings();
    }

    // A FIFO or a device under the name would hang the start or feed it without end, and a
    // huge file isn't worth reading or copying: what can't be read as settings is moved aside
    // whole (a link as a link), so the next save neither replaces the user's data nor writes
    // through the link.
    std::optional<LatRegularFile::Contents> contents;
    if (S_ISREG(info.st_mode) && info.st_size <= fileLimit)
        contents = LatRegularFile::read(path, fileLimit);
    if (!contents) {
        const char* why = !S_ISREG(info.st_mode)     ? "is not a regular file"
                          : info.st_size > fileLimit ? "is too large to be settings"
                                                     : "can't be read";
        const auto moved = moveAside(path, kept);
        qCWarning(lcSettings).noquote() << QStringLiteral("%1 %2; the defaults apply, %3")
                                               .arg(path, QLatin1String(why),
                                                    moved ? QStringLiteral("and it is kept as %1").arg(*moved)
                                                          : QStringLiteral("and it can't be moved aside"));
        keepEngineConfig();
        return LatSettings();
    }

    QString why;
    if (auto settings = decode(contents->bytes, &why))
        return *settings;
    if (contents->bytes.isEmpty())
        return LatSettings();
    // Through a link the file is the user's own, kept elsewhere (a dotfile repository's copy,
    // mid-merge): it is neither copied nor replaced, and this session saves nothing, as with a
    // link to a device. Only engine.toml, which the defaults will have regenerated, is kept.
    struct stat link;
    if (::lstat(QFile::encodeName(path).constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        const QString target = QDir::cleanPath(LatAtomicFile::target(path).value_or(path));
        setLeftAlone(path,
                     QStringLiteral("%1 links to %2, which doesn't decode as settings; left alone").arg(path, target));
        qCWarning(lcSettings).noquote()
            << QStringLiteral("%1 links to %2, which doesn't decode (%3); the defaults apply, and it is left alone")
                   .arg(path, target, why);
        keepEngineConfig();
        return LatSettings();
    }
    // The defaults apply, and the next save replaces the file: keep what the user had
    // beside it, so it can still be looked at or repaired by hand.
    LatAtomicFile::write(kept, contents->bytes);
    qCWarning(lcSettings).noquote()
        << QStringLiteral("%1 doesn't decode (%2); the defaults apply, and a copy is kept as %3").arg(path, why, kept);
    keepEngineConfig();
    return LatSettings();
}

bool LatSettings::save(QString* error) const
{
    LatPaths::ensureDirs();
    const QString path = LatPaths::settingsFile();
    if (const QString leftAlone = leftAloneReason(); !leftAlone.isEmpty()) {
        LatAtomicFile::noteFailure(path, leftAlone);
        if (error)
            *error = leftAlone;
        return false;
    }
    QString why;
    const auto bytes = encodeForFile(&why);
    if (!bytes) {
        if (!why.isEmpty())
            LatAtomicFile::noteFailure(path, why);
        if (error)
            *error = why;
        return false;
    }
    return LatAtomicFile::write(path, *bytes, {}, error);
}
