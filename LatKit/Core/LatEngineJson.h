#pragma once

#include <QByteArrayView>
#include <QString>

// Reads the engine's JSON lines without building a document. It checks the whole text as
// JSON (RFC 8259: strict numbers, escapes and UTF-8, nesting up to 512 levels, white space
// around) and keeps only the members the app reads, so an event costs a single pass and
// almost no allocation. The stream carries many events a second while windows move; a
// document per line would cost more than reading it.
namespace LatEngineJson {

// One member's value. Strings are kept as their raw bytes between the quotes; decode them
// with text().
struct Value
{
    enum class Kind { absent, null, boolean, number, string, array, object };
    Kind kind = Kind::absent;
    bool boolean = false;
    double number = 0;
    bool numberInRange = false; // false for a number too large (or too small) for a double
    QByteArrayView raw;
    bool escaped = false;

    bool isString() const { return kind == Kind::string; }
    // The string's text, escapes decoded.
    QString text() const;
    // The string's bytes equal these (no escapes involved).
    bool equals(QByteArrayView bytes) const;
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
    Value event;     // "event"
    Value appName;   // "app_name"
    Value bundleId;  // "bundle_id"
    StateObject top; // the top level's own state members
    Value active;    // "active": its kind
    StateObject activeState; // its members, when it is an object
};

// True when the text is one JSON object (and nothing else but white space).
bool read(QByteArrayView text, Fields& fields);

} // namespace LatEngineJson
