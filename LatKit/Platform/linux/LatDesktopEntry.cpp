/*
 * Reads one group of a desktop file into a key table and answers typed queries from it. read loads
 * a size-bounded regular file and passes its bytes to parse, which stores values raw. string,
 * localeString and execWords run values through unescaped when asked, so escapes are undone once,
 * at read time. splitExec unescapes first, then splits on blanks and double quotes.
 */
#include "Platform/linux/LatDesktopEntry.h"

#include "Base/LatRegularFile.h"

std::optional<LatDesktopEntry> LatDesktopEntry::read(const QString& path, qint64 maxBytes)
{
    const auto contents = LatRegularFile::read(path, maxBytes);
    if (!contents)
        return std::nullopt;
    return parse(contents->bytes);
}

LatDesktopEntry LatDesktopEntry::parse(QByteArrayView bytes, QByteArrayView group)
{
    LatDesktopEntry entry;
    bool inEntry = false;
    qsizetype at = 0;
    while (at < bytes.size()) {
        // A last line with no newline runs to the end; at then passes size and ends the loop.
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line = bytes.sliced(at, end - at).trimmed();
        at = end + 1;
        if (line.startsWith('[')) {
            // Each header resets the state, so a repeated group resumes collecting and any other
            // group pauses it; for "Desktop Entry" (13 bytes) the line must be exactly 15 bytes.
            inEntry = line.size() == group.size() + 2 && line.endsWith(']') && line.sliced(1, group.size()) == group;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // eq <= 0 drops lines with no '=' and lines starting with '=', since they have no key.
        if (!inEntry || line.startsWith('#') || eq <= 0)
            continue;
        entry.m_keys.insert(QString::fromUtf8(line.first(eq).trimmed()),
                            QString::fromUtf8(line.sliced(eq + 1).trimmed()));
    }
    return entry;
}

QString LatDesktopEntry::unescaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the end is kept as written.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
        case u's': out += u' '; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'r': out += u'\r'; break;
        // Any other escaped character, a backslash included, is kept without its escaping
        // backslash, so "\\" gives "\".
        default: out += value[i]; break;
        }
    }
    return out;
}

QString LatDesktopEntry::string(const QString& key) const { return unescaped(m_keys.value(key)); }

QString LatDesktopEntry::localeString(const QString& key, const QString& locale) const
{
    // For "de_DE" this gives "de"; a locale without '_' gives itself, so both tries look up the
    // same name.
    const QString language = locale.section(u'_', 0, 0);
    for (const QString& name :
         {QStringLiteral("%1[%2]").arg(key, locale), QStringLiteral("%1[%2]").arg(key, language)}) {
        // An empty localised value is skipped, falling back to the next name.
        if (const auto found = m_keys.constFind(name); found != m_keys.constEnd() && !found->isEmpty())
            return unescaped(*found);
    }
    return string(key);
}

std::optional<bool> LatDesktopEntry::boolean(const QString& key) const
{
    const auto found = m_keys.constFind(key);
    if (found == m_keys.constEnd())
        return std::nullopt;
    if (*found == QLatin1String("true") || *found == QLatin1String("1"))
        return true;
    if (*found == QLatin1String("false") || *found == QLatin1String("0"))
        return false;
    return std::nullopt;
}

QStringList LatDesktopEntry::splitExec(const QString& value, qsizetype wanted)
{
    const QString exec = unescaped(value);
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    // The loop stops once wanted words are collected, so the rest of the value is never scanned.
    for (qsizetype i = 0; i < exec.size() && words.size() < wanted; ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size())
                word += exec[++i];
            else if (c == u'"')
                quoted = false;
            else
                word += c;
        } else if (c == u'"') {
            // A quote also starts a word, so "" yields an empty word.
            quoted = inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // An unclosed quote still keeps the text read so far as a word.
    if (inWord && words.size() < wanted)
        words << word;
    return words;
}

QStringList LatDesktopEntry::execWords(const QString& key, qsizetype wanted) const
{
    return splitExec(m_keys.value(key), wanted);
}
