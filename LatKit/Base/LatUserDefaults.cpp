#include "Base/LatUserDefaults.h"

#include "Base/LatFileWriter.h"
#include "Base/LatRegularFile.h"
#include "Base/LatSharedInstance.h"

#include <QByteArrayList>
#include <QObject>
#include <QStandardPaths>

#include <mutex>
#include <optional>
#include <vector>

namespace {

// Far above a few flags and a date; what is larger isn't a defaults file of this app.
constexpr qint64 fileLimit = 256 * 1024;

// A text value as QSettings' INI reader takes it back as that very string: quoted where a
// comma (a list), a semicolon (a comment), an equals sign or blanks at either end would
// change it; backslashes, quotes and line breaks and tabs escaped; a leading "@" (QSettings'
// mark of a typed value) doubled. The values here are flags, dates and such plain texts.
QByteArray escaped(const QString& text)
{
    QString out;
    bool quote = text.isEmpty() ? false : (text.front().isSpace() || text.back().isSpace());
    if (text.startsWith(QLatin1Char('@')))
        out += QLatin1Char('@');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case ';':
        case ',':
        case '=':
            quote = true;
            out += c;
            break;
        default: out += c;
        }
    }
    if (quote)
        out = QLatin1Char('"') + out + QLatin1Char('"');
    return out.toUtf8();
}

// The reverse, for the values this app writes and the plain ones QSettings writes.
QString unescaped(QByteArray raw)
{
    raw = raw.trimmed();
    if (raw.startsWith("@@"))
        raw.remove(0, 1);
    QByteArray out;
    bool quoted = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && i + 1 < raw.size()) {
            const char next = raw[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
        } else {
            out += c;
        }
    }
    return QString::fromUtf8(out);
}

bool isSection(const QByteArray& line) { return line.trimmed().startsWith('['); }

// The key of a "key=value" line; nothing for a section, comment or blank line.
std::optional<QByteArray> keyOf(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#') || trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    return trimmed.left(equals).trimmed();
}

// The lines of the [General] section: before the first section header, and under
// "[General]". Yields [first, end) ranges into `lines`.
std::vector<std::pair<qsizetype, qsizetype>> generalRanges(const QByteArrayList& lines)
{
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    qsizetype start = 0;
    bool inGeneral = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!isSection(lines[i]))
            continue;
        if (inGeneral)
            ranges.emplace_back(start, i);
        inGeneral = lines[i].trimmed() == "[General]";
        start = i + 1;
    }
    if (inGeneral)
        ranges.emplace_back(start, lines.size());
    return ranges;
}

std::optional<QString> find(const QByteArray& bytes, const QString& key)
{
    const QByteArrayList lines = bytes.split('\n');
    const QByteArray wanted = key.toUtf8();
    std::optional<QString> found;
    for (const auto& [first, end] : generalRanges(lines)) {
        for (qsizetype i = first; i < end; ++i) {
            if (keyOf(lines[i]) == wanted)
                found = unescaped(lines[i].mid(lines[i].indexOf('=') + 1)); // the last one counts
        }
    }
    return found;
}

} // namespace

struct LatUserDefaults::State
{
    struct Edit
    {
        quint64 number;
        QString key;
        std::optional<QString> value; // nothing: removed
    };

    QString path;
    std::mutex mutex;        // the edits and `written`: the writer's thread reads them
    std::vector<Edit> edits; // not yet known to be on disk, oldest first
    quint64 nextNumber = 1;
    quint64 written = 0;              // the newest edit a successful write carried
    std::unique_ptr<QObject> context; // the writer's results arrive here

    // `bytes` (the file's contents) with the edits applied, each as QSettings would write it:
    // an existing line replaced in place, a new key at the end of [General] (made first in the
    // file when missing), a removed key's lines gone. Everything else stays as it was.
    static QByteArray apply(const QByteArray& bytes, const std::vector<Edit>& edits)
    {
        QByteArrayList lines = bytes.isEmpty() ? QByteArrayList() : bytes.split('\n');
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast(); // the final line feed
        for (const Edit& edit : edits) {
            const QByteArray key = edit.key.toUtf8();
            const QByteArray line = edit.value ? key + '=' + escaped(*edit.value) : QByteArray();
            bool placed = false;
            auto ranges = generalRanges(lines);
            for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
                for (qsizetype i = it->second - 1; i >= it->first; --i) {
                    if (keyOf(lines[i]) != key)
                        continue;
                    if (edit.value && !placed) {
                        lines[i] = line;
                        placed = true;
                    } else {
                        lines.removeAt(i);
                    }
                }
            }
            if (!edit.value || placed)
                continue;
            ranges = generalRanges(lines);
            const bool hasHeader = std::any_of(lines.cbegin(), lines.cend(),
                                               [](const QByteArray& l) { return l.trimmed() == "[General]"; });
            if (hasHeader) {
                // After the last key under the header (not among the lines before any header).
                qsizetype at = ranges.back().second;
                while (at > ranges.back().first && lines[at - 1].trimmed().isEmpty())
                    --at;
                lines.insert(at, line);
            } else {
                lines.insert(0, QByteArray("[General]"));
                lines.insert(1, line);
                if (lines.size() > 2)
                    lines.insert(2, QByteArray());
            }
        }
        QByteArray out = lines.join('\n');
        if (!out.isEmpty())
            out += '\n';
        return out;
    }
};

LatUserDefaults& LatUserDefaults::shared()
{
    // Worked out at every use, as QSettings does: a test's fresh home is another file.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + QStringLiteral("/Lattimo/Lattimo.conf");
    struct Holder
    {
        std::unique_ptr<LatUserDefaults> defaults;
    };
    // The writer is made first, so it outlives this (shared instances go newest first) and
    // the last writes land when this goes.
    LatFileWriter::shared();
    Holder& holder = LatSharedInstance<Holder>::get([] { return new Holder; });
    if (!holder.defaults || holder.defaults->path() != path)
        holder.defaults = std::make_unique<LatUserDefaults>(path);
    return *holder.defaults;
}

LatUserDefaults::LatUserDefaults(QString path) : m_state(std::make_shared<State>())
{
    m_state->path = std::move(path);
    m_state->context = std::make_unique<QObject>();
    // A write that landed takes its edits off the list; a failed one leaves them for the next.
    QObject::connect(&LatFileWriter::shared(), &LatFileWriter::written, m_state->context.get(),
                     [state = m_state.get()](const QString& written, const QString& error) {
                         if (written != state->path || !error.isEmpty())
                             return;
                         std::lock_guard lock(state->mutex);
                         std::erase_if(state->edits,
                                       [state](const State::Edit& edit) { return edit.number <= state->written; });
                     });
}

LatUserDefaults::~LatUserDefaults()
{
    // Only tests drop one (the application's lives as long as the process): its writes land
    // before the folder it writes in may go.
    LatFileWriter::shared().flush();
}

QString LatUserDefaults::path() const { return m_state->path; }

QVariant LatUserDefaults::value(const QString& key) const
{
    std::optional<QString> found;
    if (const auto contents = LatRegularFile::read(m_state->path, fileLimit))
        found = find(contents->bytes, key);
    std::lock_guard lock(m_state->mutex);
    for (const State::Edit& edit : m_state->edits) {
        if (edit.key == key)
            found = edit.value;
    }
    return found ? QVariant(*found) : QVariant();
}

void LatUserDefaults::setValue(const QString& key, const QVariant& value)
{
    queue(key, value.typeId() == QMetaType::Bool ? QString::fromLatin1(value.toBool() ? "true" : "false")
                                                 : value.toString());
}

void LatUserDefaults::remove(const QString& key) { queue(key, std::nullopt); }

void LatUserDefaults::queue(const QString& key, std::optional<QString> value)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->edits.push_back({m_state->nextNumber++, key, std::move(value)});
    }
    // The job holds the state too, so it never reads one that is gone.
    LatFileWriter::shared().submit(
        {m_state->path, {}, {}, true, false, [state = m_state](QString*) -> std::optional<QByteArray> {
             std::vector<State::Edit> edits;
             {
                 std::lock_guard lock(state->mutex);
                 edits = state->edits;
             }
             const auto contents = LatRegularFile::read(state->path, fileLimit);
             QByteArray bytes = State::apply(contents ? contents->bytes : QByteArray(), edits);
             std::lock_guard lock(state->mutex);
             if (!edits.empty())
                 state->written = std::max(state->written, edits.back().number);
             return bytes;
         }});
}

bool LatUserDefaults::boolValue(const QString& key)
{
    const QVariant v = shared().value(key);
    return v.isValid() && v.toBool();
}

void LatUserDefaults::setBoolValue(const QString& key, bool value) { shared().setValue(key, value); }

void LatUserDefaults::removeValue(const QString& key) { shared().remove(key); }
