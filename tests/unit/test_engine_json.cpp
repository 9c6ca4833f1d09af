// The event reader against Qt's own JSON parser: on any valid line both must read the same
// update; malformed lines are refused.
#include "Core/Engine/EngineController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using Update = EngineController::StateUpdate;

namespace {

// What the event means, read through a full QJsonDocument.
std::optional<int> qtInt(const QJsonValue& v)
{
    // A JSON boolean counts as a number here: true gives 1 and false gives 0, as the engine's
    // reader treats it.
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    // Strings, null, arrays, objects and a missing member (which Qt reports as undefined) all give
    // no workspace, so "4" is absent rather than 4.
    if (!v.isDouble())
        return std::nullopt;
    // Fractions are cut toward zero before the range check, so 2.9 gives 2 and -2.9 gives -2, and
    // -2147483648.5 is cut to -2147483648 and kept.
    const double n = std::trunc(v.toDouble());
    // Anything outside int's range gives no value instead of an overflowing cast: 2147483647 is
    // kept, while 2147483648 and 1e300 give nothing.
    if (!std::isfinite(n) || n < -2147483648.0 || n > 2147483647.0)
        return std::nullopt;
    return int(n);
}
// An empty string counts as absent, like a string member of the wrong kind.
std::optional<QString> qtString(const QJsonValue& v)
{
    if (!v.isString() || v.toString().isEmpty())
        return std::nullopt;
    return v.toString();
}
// Reads the focused_* member names of a state object, used both for an event's "active" object and
// for the state query's whole answer.
Update qtState(const QJsonObject& o)
{
    return {qtInt(o["virtual_workspace_number"]), qtString(o["focused_app_name"]), qtString(o["focused_bundle_id"])};
}
std::optional<Update> qtParseEvent(const QByteArray& line)
{
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    if (!doc.isObject() || !doc.object()["event"].isString())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QString event = o["event"].toString();
    if (event == "virtual_workspace_changed" || event == "windows_changed") {
        // When "active" is missing or is a string or an array, only the top-level workspace is
        // read; these events carry no names at the top level.
        if (!o["active"].isObject())
            return Update{qtInt(o["virtual_workspace_number"]), std::nullopt, std::nullopt};
        Update u = qtState(o["active"].toObject());
        // The top-level number fills in only when "active" has no usable one. With an active
        // number of "x" and a top-level 5, the result is 5 with the names from "active".
        if (!u.workspace)
            u.workspace = qtInt(o["virtual_workspace_number"]);
        return u;
    }
    // A focus event reads app_name and bundle_id at the top level, never the focused_* names or
    // "active".
    if (event == "window_focused")
        return Update{qtInt(o["virtual_workspace_number"]), qtString(o["app_name"]), qtString(o["bundle_id"])};
    return std::nullopt;
}
std::optional<Update> qtParseActive(const QByteArray& text)
{
    // The state query needs no "event" member, so any object is accepted and only non-objects give
    // nothing.
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    return qtState(o["active"].isObject() ? o["active"].toObject() : o);
}

std::string show(const std::optional<Update>& u)
{
    // "nothing" (not recognised) and "{-, -, -}" (recognised but empty) stay distinct, so a
    // failure message shows which side refused the line.
    if (!u)
        return "nothing";
    return "{" + (u->workspace ? std::to_string(*u->workspace) : "-") + ", "
           + (u->appName ? u->appName->toStdString() : "-") + ", " + (u->bundleId ? u->bundleId->toStdString() : "-")
           + "}";
}

// Valid JSON objects with the members the app reads, in every form JSON allows.
class Generator
{
public:
    // A fixed seed makes std::mt19937 produce the same lines on every run, so a failing line comes
    // back.
    explicit Generator(unsigned seed) : rng(seed) {}

    // Mostly one of the followed events, with members in any order and of any kind.
    QByteArray eventLine()
    {
        QByteArray o = object(0, true);
        // One line in five gets no added "event" member, so any "event" it has comes from random
        // keys, possibly with a value of the wrong kind.
        if (pick(5) == 0)
            return o;
        static const char* events[] = {R"("window_focused")", R"("virtual_workspace_changed")", R"("windows_changed")",
                                       R"("window\u005ffocused")"};
        const QByteArray member = "\"event\"" + space() + ":" + space() + events[pick(4)];
        // simplified() turns every kind of white space into single spaces, which are then removed.
        // "{\t\r\n}" thus becomes "{}", and no comma follows the inserted member.
        const bool empty = o.simplified().replace(" ", "") == "{}";
        // Position 1 is just after the opening brace, so the event member becomes the object's
        // first member.
        o.insert(1, empty ? member : member + "," + space());
        return o;
    }

private:
    std::mt19937 rng;

    int pick(int n) { return int(rng() % unsigned(n)); }
    QByteArray space()
    {
        // The empty string appears three times, so no white space at all is the most likely
        // choice, at 3 in 7.
        static const char* spaces[] = {"", "", "", " ", "\t", "\r\n", "  \n "};
        return spaces[pick(7)];
    }

    QByteArray string()
    {
        // The strings cover escapes, raw and escaped non-ASCII text, a surrogate pair and an
        // escaped NUL, so decoding must agree with Qt's, not just plain ASCII.
        static const char* strings[] = {
            R"("window_focused")",
            R"("virtual_workspace_changed")",
            R"("windows_changed")",
            R"("WINDOW_FOCUSED")",
            R"("window\u005ffocused")",
            R"("")",
            R"("Files")",
            R"("Visual Studio Code")",
            R"("org.gnome.Nautilus")",
            "\"Caf\xc3\xa9\"",
            "\"\xf0\x9f\x98\x80 smile\"",
            R"("tab\there \"quoted\" back\\slash \/ \u00e9 \u20AC")",
            R"("\ud83d\ude00")",
            R"("line\nbreak")",
            R"("\u0000")",
        };
        return strings[pick(int(std::size(strings)))];
    }

    QByteArray number()
    {
        // The numbers include each JSON number form (sign, fraction, exponent), values at and just
        // past int's limits, and digit strings too long for an int.
        static const char* numbers[] = {"0",
                                        "-0",
                                        "1",
                                        "2",
                                        "3",
                                        "9",
                                        "-4",
                                        "42",
                                        "2.9",
                                        "-2.5",
                                        "1e2",
                                        "1E+1",
                                        "25e-1",
                                        "0.5e1",
                                        "2147483647",
                                        "2147483648",
                                        "-2147483648",
                                        "-2147483649",
                                        "1e300",
                                        "-1.5e300",
                                        "9007199254740993",
                                        "123456789012345678901234567890"};
        return numbers[pick(int(std::size(numbers)))];
    }

    QByteArray key(bool interesting)
    {
        static const char* keys[] = {"event",
                                     "virtual_workspace_number",
                                     "app_name",
                                     "bundle_id",
                                     "focused_app_name",
                                     "focused_bundle_id",
                                     "active",
                                     "ev\\u0065nt",
                                     "other",
                                     "windows"};
        // With interesting false every key is "other", so deep objects cannot contain members that
        // the readers look at.
        return QByteArray("\"") + (interesting ? keys[pick(int(std::size(keys)))] : "other") + "\"";
    }

    QByteArray value(int depth)
    {
        // Beyond depth 3 only cases 0 to 4 can be drawn, all of them scalars, which bounds how
        // deep the nesting goes.
        switch (pick(depth > 3 ? 5 : 8)) {
        case 0:
        case 1: return string();
        case 2:
        case 3: return number();
        case 4: return QByteArrayList{"true", "false", "null"}[pick(3)];
        case 5:
        // Keys stay interesting only at depth 0 and 1, so an "active" object placed in the
        // top-level object can still hold the state members.
        case 6: return object(depth + 1, depth < 2);
        default: {
            QByteArray a = "[" + space();
            const int n = pick(4);
            for (int i = 0; i < n; ++i)
                a += (i ? "," + space() : QByteArray()) + value(depth + 1) + space();
            return a + "]";
        }
        }
    }

    QByteArray object(int depth, bool interesting)
    {
        QByteArray o = "{" + space();
        // From zero to six members; zero gives the empty object that eventLine checks for.
        const int n = pick(7);
        for (int i = 0; i < n; ++i) {
            o += (i ? "," + space() : QByteArray()) + key(interesting) + space() + ":" + space() + value(depth)
                 + space();
        }
        return o + "}";
    }
};

} // namespace

TEST(EngineJson, ReadsEveryValidLineAsQtsParserDoes)
{
    Generator generate(20261216);
    int recognised = 0;
    for (int i = 0; i < 20000; ++i) {
        const QByteArray line = generate.eventLine();
        // A line Qt cannot parse would make the comparison meaningless, so invalid output from the
        // generator stops the test.
        ASSERT_FALSE(QJsonDocument::fromJson(line).isNull())
            << "the generator made invalid JSON: " << line.toStdString();
        const auto expected = qtParseEvent(line);
        recognised += expected.has_value();
        ASSERT_EQ(show(EngineController::parseEvent(line)), show(expected)) << line.toStdString();
        // Each line also goes through the state query, which reads any object whether or not it is
        // an event.
        ASSERT_EQ(show(EngineController::parseActive(line)), show(qtParseActive(line))) << line.toStdString();
    }
    // A floor on recognised lines keeps the comparison from passing mostly on lines both sides
    // ignore.
    EXPECT_GT(recognised, 8000) << "the generator should hit the recognised events often";
}

TEST(EngineJson, RefusesWhatIsNotJson)
{
    const QByteArray valid = R"({"event":"window_focused","virtual_workspace_number":3})";
    // The intact line is accepted, so each refusal below comes from its own break and not from the
    // event itself.
    ASSERT_TRUE(EngineController::parseEvent(valid).has_value());
    const char* broken[] = {
        R"({"event":"window_focused","virtual_workspace_number":3)",
        R"({"event":"window_focused","virtual_workspace_number":3}})",
        R"({"event":"window_focused","virtual_workspace_number":3} x)",
        R"({"event":"window_focused","virtual_workspace_number":3,})",
        R"({"event":"window_focused",,"virtual_workspace_number":3})",
        R"({"event":"window_focused" "virtual_workspace_number":3})",
        R"({"event":"window_focused","virtual_workspace_number":[3,]})",
        R"({"event":"window_focused","virtual_workspace_number":tru})",
        R"({"event":"window_focused","virtual_workspace_number":+3})",
        R"({"event":"window_focused","virtual_workspace_number":03})",
        R"({"event":"window_focused","virtual_workspace_number":-})",
        R"({"event":"window_focused","virtual_workspace_number":3e})",
        R"({event:"window_focused"})",
        R"({'event':'window_focused'})",
        R"({"event":"window_focused\q"})",
        R"({"event":"window_focused\u12"})",
        R"({"event":"window_focused)",
        "{\"event\":\"window_focused\xff\"}", // not UTF-8
        "{\"event\":\"\xc0\xaf\"}",           // an overlong form
        "{\"event\":\"\xed\xa0\x80\"}",       // an encoded surrogate
        "{\"event\":\"a\x01\"}",              // a raw control character
        "{\"event\":\"window_focused\"}\v",   // not JSON white space
        R"(["event","window_focused"])",
        R"("window_focused")",
        "",
        "   ",
    };
    for (const char* line : broken)
        EXPECT_EQ(show(EngineController::parseEvent(line)), "nothing") << line;

    // Stricter than Qt's own parser, which lets these through.
    for (const char* line :
         {R"({"event":"window_focused","virtual_workspace_number":3.})",
          R"({"event":"window_focused","virtual_workspace_number":.5})", R"({"event":"window_focused\x"})"})
        EXPECT_EQ(show(EngineController::parseEvent(line)), "nothing") << line;

    // Nesting far beyond any event is refused, without exhausting the stack.
    const QByteArray deep
        = "{\"event\":\"window_focused\",\"x\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    // A line with 100000 nested arrays must be refused without the reader running out of stack.
    EXPECT_EQ(show(EngineController::parseEvent(deep)), "nothing");
}
