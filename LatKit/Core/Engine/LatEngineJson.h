#pragma once

#include <QByteArrayView>
#include <QString>

// Reads the engine's JSON lines without building a document: RapidJSON's event reader
// validates the whole text (strict numbers, escapes and UTF-8) and only the members the app
// reads are kept, so an event costs a single pass. The stream carries many events a second
// while windows move; a document per line would cost more than reading it.
namespace LatEngineJson {

// One member's value.
struct Value
{
    enum class Kind { absent, null, boolean, number, string, array, object };
    Kind kind = Kind::absent;
    bool boolean = false;
    double number = 0;
    bool numberInRange = false; // false for a number too large (or too small) for a double
    QString string;

    bool isString() const { return kind == Kind::string; }
    const QString& text() const { return string; }
    bool equals(const char* name) const { return kind == Kind::string && string == QLatin1StringView(name); }
};

// The members of a state object: "virtual_workspace_number", "focused_app_name" and
// "focused_bundle_id".
struct StateObject
{
    Value workspace;
    Value appName;
    Value bundleId;
};

// The members of the top-level object and of its "active" object that the app reads. With a
// key given twice the last one counts, as JSON parsers commonly do.
struct Fields
{
    Value event;             // "event"
    Value appName;           // "app_name"
    Value bundleId;          // "bundle_id"
    StateObject top;         // the top level's own state members
    Value active;            // "active": its kind
    StateObject activeState; // its members, when it is an object
};

// True when the text is one JSON object (and nothing else but white space).
bool read(QByteArrayView text, Fields& fields);

} // namespace LatEngineJson
