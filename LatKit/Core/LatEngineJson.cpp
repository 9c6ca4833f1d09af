/*
 * Reads an engine message: a JSON document whose top level must be an object, of which only a few
 * members are kept. read() clears the Fields and hands the bytes to Reader, a recursive-descent
 * parser that checks the whole document's syntax, nesting depth, escapes and UTF-8 while keeping
 * each string as its raw bytes. For each key, Reader::object() asks slotFor() where the value
 * belongs; only the top object and a top-level "active" object keep members, and every other value
 * is checked and then dropped. Value::text() and Value::equals() decode escapes only when a string
 * had any.
 */
#include "Core/LatEngineJson.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace LatEngineJson {

namespace {

// The top object is depth 0, so at most 512 containers can nest before object() or array() fails.
constexpr int maxDepth = 512;

class Reader
{
public:
    // p is the cursor that every parse step advances; end is one past the last byte, and every
    // step tests against it before reading.
    explicit Reader(QByteArrayView text) : p(text.data()), end(text.data() + text.size()) {}

    bool document(Fields& fields)
    {
        // A byte-order mark is no JSON, but harmless.
        if (end - p >= 3 && uchar(p[0]) == 0xEF && uchar(p[1]) == 0xBB && uchar(p[2]) == 0xBF)
            p += 3;
        // Only a single object is accepted at the top; a bare array, string or number fails here.
        skipSpace();
        if (p == end || *p != '{')
            return false;
        if (!object(0, &fields, false))
            return false;
        // Anything other than whitespace after the closing brace fails the document, e.g. "{} x".
        skipSpace();
        return p == end;
    }

private:
    const char* p;
    const char* end;

    void skipSpace()
    {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }

    // Which member of interest a key names, for the top level (active = false) or inside
    // "active" (active = true).
    Value* slotFor(const Value& key, Fields* fields, bool inActive, bool& isActive)
    {
        isActive = false;
        // Objects nobody keeps are parsed with no fields, so none of their keys match and nothing
        // inside them is stored.
        if (!fields)
            return nullptr;
        auto is = [&](QByteArrayView name) { return key.equals(name); };
        // The three state keys are kept at both levels, each going to its level's StateObject; the
        // other keys count only at the top.
        StateObject& state = inActive ? fields->activeState : fields->top;
        if (is("virtual_workspace_number"))
            return &state.workspace;
        if (is("focused_app_name"))
            return &state.appName;
        if (is("focused_bundle_id"))
            return &state.bundleId;
        if (inActive)
            return nullptr;
        if (is("event"))
            return &fields->event;
        if (is("app_name"))
            return &fields->appName;
        if (is("bundle_id"))
            return &fields->bundleId;
        if (is("active")) {
            isActive = true;
            return &fields->active;
        }
        return nullptr;
    }

    // At '{'. `fields` is set for the objects whose members are kept.
    bool object(int depth, Fields* fields, bool inActive)
    {
        // Checked on entry, before the brace is consumed, so a nesting depth over the limit fails
        // instead of recursing further.
        if (depth >= maxDepth)
            return false;
        ++p;
        skipSpace();
        if (p != end && *p == '}') {
            ++p;
            return true;
        }
        while (true) {
            skipSpace();
            Value key;
            if (p == end || *p != '"' || !string(key))
                return false;
            skipSpace();
            if (p == end || *p != ':')
                return false;
            ++p;
            skipSpace();
            bool isActive = false;
            Value* slot = slotFor(key, fields, inActive, isActive);
            Value value;
            if (isActive) {
                // A later "active" replaces an earlier one, members and all.
                fields->activeState = StateObject();
                if (!this->value(value, depth + 1, p != end && *p == '{' ? fields : nullptr, true))
                    return false;
            } else if (!this->value(value, depth + 1, nullptr, false)) {
                return false;
            }
            // A later duplicate key overwrites the slot, so the last occurrence wins.
            if (slot)
                *slot = value;
            skipSpace();
            if (p == end)
                return false;
            if (*p == ',') {
                ++p;
                continue;
            }
            if (*p == '}') {
                ++p;
                return true;
            }
            return false;
        }
    }

    // Elements are fully checked but discarded; nothing inside an array is ever kept.
    bool array(int depth)
    {
        if (depth >= maxDepth)
            return false;
        ++p;
        skipSpace();
        if (p != end && *p == ']') {
            ++p;
            return true;
        }
        while (true) {
            skipSpace();
            Value ignored;
            if (!value(ignored, depth + 1, nullptr, false))
                return false;
            skipSpace();
            if (p == end)
                return false;
            if (*p == ',') {
                ++p;
                continue;
            }
            if (*p == ']') {
                ++p;
                return true;
            }
            return false;
        }
    }

    bool literal(QByteArrayView word)
    {
        // The whole word must be present: "tru" at the end of the input fails because too few
        // bytes remain.
        if (end - p < word.size() || QByteArrayView(p, word.size()) != word)
            return false;
        p += word.size();
        return true;
    }

    bool value(Value& out, int depth, Fields* fields, bool inActive)
    {
        if (p == end)
            return false;
        // The first byte picks the parser; anything unrecognised goes to number(), which fails
        // unless it sees '-' or a digit.
        switch (*p) {
        case '{':
            out.kind = Value::Kind::object;
            return object(depth, fields, inActive);
        case '[':
            out.kind = Value::Kind::array;
            return array(depth);
        case '"':
            return string(out);
        case 't':
            out.kind = Value::Kind::boolean;
            out.boolean = true;
            return literal("true");
        case 'f':
            out.kind = Value::Kind::boolean;
            out.boolean = false;
            return literal("false");
        case 'n':
            out.kind = Value::Kind::null;
            return literal("null");
        default:
            return number(out);
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool number(Value& out)
    {
        const char* start = p;
        if (p != end && *p == '-')
            ++p;
        if (p == end || !isDigit(*p))
            return false;
        // A leading zero ends the integer part: in "012" the number stops after "0", the caller
        // then finds '1' where it expects ',' or '}', and the document fails.
        if (*p == '0')
            ++p;
        else
            while (p != end && isDigit(*p))
                ++p;
        if (p != end && *p == '.') {
            ++p;
            if (p == end || !isDigit(*p))
                return false;
            while (p != end && isDigit(*p))
                ++p;
        }
        if (p != end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p != end && (*p == '+' || *p == '-'))
                ++p;
            if (p == end || !isDigit(*p))
                return false;
            while (p != end && isDigit(*p))
                ++p;
        }
        out.kind = Value::Kind::number;
        // from_chars reads exactly the span the grammar accepted; "1e400" is valid syntax but out
        // of range, so it still succeeds with numberInRange false.
        const auto result = std::from_chars(start, p, out.number);
        out.numberInRange = result.ec == std::errc() && std::isfinite(out.number);
        return true;
    }

    // At '"'. Checks escapes and UTF-8; keeps the raw bytes.
    bool string(Value& out)
    {
        ++p;
        const char* start = p;
        bool escaped = false;
        while (true) {
            // Plain ASCII is by far the most common: step over it quickly.
            while (p != end && uchar(*p) >= 0x20 && uchar(*p) < 0x80 && *p != '"' && *p != '\\')
                ++p;
            if (p == end)
                return false;
            // After the fast loop, c is a quote, a backslash, a control byte (rejected) or a byte
            // of 0x80 or above (checked as UTF-8).
            const uchar c = uchar(*p);
            if (c == '"')
                break;
            if (c < 0x20)
                return false;
            if (c == '\\') {
                escaped = true;
                if (++p == end)
                    return false;
                switch (*p) {
                case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
                    ++p;
                    break;
                case 'u':
                    // Exactly four hex digits must follow; the loop leaves p on the last digit,
                    // hence the step past it.
                    for (int i = 0; i < 4; ++i) {
                        if (++p == end || !std::isxdigit(uchar(*p)))
                            return false;
                    }
                    ++p;
                    break;
                default:
                    return false;
                }
                continue;
            }
            if (!utf8Sequence())
                return false;
        }
        out.kind = Value::Kind::string;
        // The bytes between the quotes, with escapes left encoded; escaped tells text() and
        // equals() whether decoding is needed.
        out.raw = QByteArrayView(start, p - start);
        out.escaped = escaped;
        ++p;
        return true;
    }

    // At a byte of 0x80 or above: one well-formed UTF-8 sequence (no overlong forms, no
    // surrogates, nothing above U+10FFFF).
    bool utf8Sequence()
    {
        const uchar c = uchar(*p);
        int length;
        uchar low = 0x80, high = 0xBF;
        // The second byte's range rules out the bad forms, e.g. E0 80 80 (overlong) fails because
        // 0x80 is below 0xA0, and ED A0 80 (a surrogate) fails because 0xA0 is above 0x9F.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // The length check comes before p[1] or later bytes are read, so a sequence cut off by the
        // end of the input fails instead of reading past it.
        if (end - p < length)
            return false;
        const uchar second = uchar(p[1]);
        if (second < low || second > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if ((uchar(p[i]) & 0xC0) != 0x80)
                return false;
        }
        p += length;
        return true;
    }
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Only reached for characters string() already accepted with isxdigit, so anything else here
    // is an uppercase A to F.
    return c - 'A' + 10;
}

} // namespace

// Non-strings give an empty string.
QString Value::text() const
{
    if (kind != Kind::string)
        return {};
    if (!escaped)
        return QString::fromUtf8(raw);
    // Only well-formed escapes get this far.
    QString out;
    out.reserve(raw.size());
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\')
            continue;
        out += QString::fromUtf8(raw.sliced(plainFrom, i - plainFrom));
        // Reading past the backslash stays in bounds, since string() only admitted a backslash
        // followed by a valid escape letter.
        const char e = raw[++i];
        switch (e) {
        case 'b': out += u'\b'; break;
        case 'f': out += u'\f'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case 'u': {
            char16_t unit = 0;
            for (int k = 1; k <= 4; ++k)
                unit = char16_t(unit * 16 + hexValue(raw[i + k]));
            out += QChar(unit);
            i += 4;
            break;
        }
        default: out += QLatin1Char(e); break; // '"', '\\', '/'
        }
        // The next plain run starts after the escape's last character, which i now points at.
        plainFrom = i + 1;
    }
    out += QString::fromUtf8(raw.sliced(plainFrom));
    return out;
}

bool Value::equals(QByteArrayView bytes) const
{
    if (kind != Kind::string)
        return false;
    if (!escaped)
        return raw == bytes;
    return text() == QString::fromUtf8(bytes);
}

bool read(QByteArrayView text, Fields& fields)
{
    // The fields start empty on every call, so nothing from an earlier read carries over.
    fields = Fields();
    Reader reader(text);
    return reader.document(fields);
}

} // namespace LatEngineJson
