#include "TomlNesting.h"

#include <vector>

namespace TomlNesting {

namespace {

class Scanner
{
public:
    Scanner(std::string_view text, int limit) : m_text(text), m_limit(limit) {}

    std::optional<TooDeep> run()
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\n') {
                advance();
                // Only an array may run over several lines; anywhere else a line ends the
                // statement (an inline table that does is the reader's error).
                if (m_frames.empty())
                    m_context = Context::statementStart;
                continue;
            }
            if (c == '#') {
                while (m_at < m_text.size() && m_text[m_at] != '\n')
                    advance();
                continue;
            }
            if (m_context == Context::statementStart && c != ' ' && c != '\t' && c != '\r' && c != '[')
                startKey(m_headerLevel);
            if (c == '"' || c == '\'') {
                skipString(c);
                continue;
            }
            if (!step(c))
                return m_tooDeep;
            advance();
        }
        return std::nullopt;
    }

private:
    enum class Context { statementStart, header, trailing, key, value };
    struct Frame
    {
        bool inlineTable;
        int level; // the level of the array or inline table itself
    };

    // Handles one character outside strings and comments; false once something is too deep.
    bool step(char c)
    {
        switch (m_context) {
        case Context::statementStart:
            if (c == ' ' || c == '\t' || c == '\r')
                return true;
            if (c == '[') {
                m_context = Context::header;
                m_headerParts = 1;
                if (m_at + 1 < m_text.size() && m_text[m_at + 1] == '[')
                    advance(); // an array of tables: [[name]]
            }
            return true;
        case Context::header:
            if (c == '.')
                return check(++m_headerParts);
            if (c == ']') {
                m_headerLevel = m_headerParts;
                m_context = Context::trailing;
            }
            return true;
        case Context::trailing: return true;
        case Context::key:
            if (c == '.')
                return check(m_keyBase + ++m_keyParts);
            if (c == '=') {
                m_valueLevel = m_keyBase + m_keyParts;
                m_context = Context::value;
                return check(m_valueLevel);
            }
            if (c == '}' && !m_frames.empty() && m_frames.back().inlineTable)
                closeFrame(); // an empty inline table, or a comma before the brace
            return true;
        case Context::value:
            if (c == '[') {
                m_frames.push_back({false, m_valueLevel});
                return check(++m_valueLevel);
            }
            if (c == '{') {
                m_frames.push_back({true, m_valueLevel});
                startKey(m_valueLevel);
                return true;
            }
            if ((c == ']' || c == '}') && !m_frames.empty() && m_frames.back().inlineTable == (c == '}')) {
                closeFrame();
                return true;
            }
            if (c == ',' && !m_frames.empty()) {
                const Frame& frame = m_frames.back();
                if (frame.inlineTable)
                    startKey(frame.level);
                else
                    m_valueLevel = frame.level + 1;
            }
            return true;
        }
        return true;
    }

    void startKey(int base)
    {
        m_context = Context::key;
        m_keyBase = base;
        m_keyParts = 1;
    }

    void closeFrame()
    {
        m_valueLevel = m_frames.back().level;
        m_frames.pop_back();
        m_context = Context::value;
    }

    bool check(int level)
    {
        if (level <= m_limit)
            return true;
        m_tooDeep = TooDeep{m_line, m_column};
        return false;
    }

    // Past a basic or literal string, one line or several. A multi-line string may end in up
    // to two more quotes, which belong to its text.
    void skipString(char quote)
    {
        const bool basic = quote == '"';
        const bool multiLine = m_text.substr(m_at, 3) == std::string_view(basic ? "\"\"\"" : "'''");
        advance(multiLine ? 3 : 1);
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\n' && !multiLine)
                return; // an unclosed string: the reader's error
            if (c == '\\' && basic) {
                advance(m_at + 1 < m_text.size() && m_text[m_at + 1] != '\n' ? 2 : 1);
                continue;
            }
            if (c != quote) {
                advance();
                continue;
            }
            if (!multiLine) {
                advance();
                return;
            }
            if (m_text.substr(m_at, 3) == std::string_view(basic ? "\"\"\"" : "'''")) {
                advance(3);
                for (int extra = 0; extra < 2 && m_at < m_text.size() && m_text[m_at] == quote; ++extra)
                    advance();
                return;
            }
            advance();
        }
    }

    void advance(std::size_t count = 1)
    {
        for (std::size_t i = 0; i < count && m_at < m_text.size(); ++i, ++m_at) {
            if (m_text[m_at] == '\n') {
                ++m_line;
                m_column = 1;
            } else {
                ++m_column;
            }
        }
    }

    std::string_view m_text;
    int m_limit;
    std::size_t m_at = 0;
    int m_line = 1;
    int m_column = 1;
    Context m_context = Context::statementStart;
    int m_headerLevel = 0;
    int m_headerParts = 0;
    int m_keyBase = 0;
    int m_keyParts = 0;
    int m_valueLevel = 0;
    // Never deeper than the limit: every array adds a level, and an inline table adds one with
    // its first key.
    std::vector<Frame> m_frames;
    std::optional<TooDeep> m_tooDeep;
};

} // namespace

std::optional<TooDeep> firstTooDeep(std::string_view text, int limit) { return Scanner(text, limit).run(); }

} // namespace TomlNesting
