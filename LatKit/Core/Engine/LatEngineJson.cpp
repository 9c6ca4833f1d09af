#include "Core/Engine/LatEngineJson.h"

#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cmath>
#include <string>

namespace LatEngineJson {

namespace {

// Deeper nesting than any event needs is refused rather than walked.
constexpr int maxDepth = 512;

// Receives the reader's events and keeps the members of interest. Depth 1 is the top-level
// object; depth 2 inside "active" is its state object; everything else is only validated.
class Handler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Handler>
{
public:
    explicit Handler(Fields& fields) : m_fields(fields) {}

    bool Null()
    {
        return store([](Value& v) { v.kind = Value::Kind::null; });
    }
    bool Bool(bool b)
    {
        return store([b](Value& v) {
            v.kind = Value::Kind::boolean;
            v.boolean = b;
        });
    }
    // Numbers arrive as their text (kParseNumbersAsStringsFlag), so one too large for a
    // double is read as out of range rather than failing the whole line.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        return store([&](Value& v) {
            v.kind = Value::Kind::number;
            double number = 0;
            const auto [end, ec] = std::from_chars(text, text + length, number);
            v.numberInRange = ec == std::errc() && end == text + length && std::isfinite(number);
            v.number = v.numberInRange ? number : 0;
        });
    }
    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        return store([&](Value& v) {
            v.kind = Value::Kind::string;
            v.string = QString::fromUtf8(text, qsizetype(length));
        });
    }
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        if (m_depth == 1 || (m_depth == 2 && m_inActive))
            m_key.assign(text, length); // reuses its buffer: no allocation per key
        return true;
    }
    bool StartObject()
    {
        if (m_depth == 0) {
            m_depth = 1;
            return true;
        }
        if (m_depth >= maxDepth)
            return false;
        if (m_depth == 1 && m_key == "active") {
            m_fields.active = {};
            m_fields.active.kind = Value::Kind::object;
            m_fields.activeState = {}; // a repeated "active" replaces the earlier one
            m_inActive = true;
        } else if (Value* v = slot()) {
            // An object where a value of interest was expected: it is kept as "an object".
            *v = {};
            v->kind = Value::Kind::object;
        }
        ++m_depth;
        return true;
    }
    bool EndObject(rapidjson::SizeType)
    {
        --m_depth;
        if (m_depth == 1)
            m_inActive = false;
        return true;
    }
    bool StartArray()
    {
        // The top level must be an object.
        if (m_depth == 0 || m_depth >= maxDepth)
            return false;
        if (Value* v = slot()) {
            *v = {};
            v->kind = Value::Kind::array;
            if (v == &m_fields.active)
                m_fields.activeState = {};
        }
        ++m_depth;
        return true;
    }
    bool EndArray(rapidjson::SizeType)
    {
        --m_depth;
        return true;
    }

private:
    // The member that the current key names at the current depth, if it is one we read.
    Value* slot()
    {
        if (m_depth == 2 && m_inActive)
            return stateSlot(m_fields.activeState);
        if (m_depth != 1)
            return nullptr;
        if (m_key == "event")
            return &m_fields.event;
        if (m_key == "app_name")
            return &m_fields.appName;
        if (m_key == "bundle_id")
            return &m_fields.bundleId;
        if (m_key == "active")
            return &m_fields.active;
        return stateSlot(m_fields.top);
    }

    Value* stateSlot(StateObject& state)
    {
        if (m_key == "virtual_workspace_number")
            return &state.workspace;
        if (m_key == "focused_app_name")
            return &state.appName;
        if (m_key == "focused_bundle_id")
            return &state.bundleId;
        return nullptr;
    }

    template <class Set>
    bool store(Set set)
    {
        // A scalar at the top level is no object.
        if (m_depth == 0)
            return false;
        if (Value* v = slot()) {
            *v = {};
            set(*v);
            if (v == &m_fields.active)
                m_fields.activeState = {};
        }
        return true;
    }

    Fields& m_fields;
    int m_depth = 0;
    bool m_inActive = false;
    std::string m_key;
};

} // namespace

bool read(QByteArrayView text, Fields& fields)
{
    fields = {};
    Handler handler(fields);
    rapidjson::MemoryStream stream(text.data(), size_t(text.size()));
    rapidjson::Reader reader;
    constexpr unsigned flags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag
                               | rapidjson::kParseNumbersAsStringsFlag;
    if (reader.Parse<flags>(stream, handler).IsError()) {
        fields = {};
        return false;
    }
    return true;
}

} // namespace LatEngineJson
