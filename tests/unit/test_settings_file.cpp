/*
 * Tests how settings.json is saved and loaded. Saving writes sorted, pretty JSON with every
 * required key and only the optional keys that are set. Loading falls back to the complete
 * defaults when the text or any single value fails to decode. A file that can't be read as
 * settings is moved or copied to settings.json.bad, while a link into another folder is left
 * untouched. Most tests start from the fixture's JSON with every field changed, edit one part of
 * it, write it through `loadObject` and compare the result with the defaults or with the fixture
 * plus the expected change. `SettingsWarnings` captures what the loader reports, and `lstatOf`
 * shows what sits under a name without following links.
 */
#include "support/LatTestEnv.h"
#include "test_settings_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Saving the defaults writes exactly these 21 keys. Removing any one of them, or setting it to
// null, makes the whole load fall back to the defaults.
const QStringList kRequiredKeys = {"focusFollowsMouse",
                                   "mouseFollowsFocus",
                                   "presetColumnWidths",
                                   "defaultColumnWidth",
                                   "autoCenter",
                                   "padding",
                                   "animation",
                                   "swipeEnabled",
                                   "swipeFingers",
                                   "swipeDirection",
                                   "swipeSensitivity",
                                   "scrollModifier",
                                   "virtualWorkspacesEnabled",
                                   "virtualWorkspaceCount",
                                   "createWorkspacesAutomatically",
                                   "dimInactiveWindows",
                                   "focusBorderEnabled",
                                   "modKey",
                                   "startAtLogin",
                                   "appRules",
                                   "useCustomConfigFile"};
// These 8 keys are written only when their field has a value, and a missing or null key just
// leaves that field empty. 21 required plus 8 optional gives the 29 keys that the fixture's JSON
// holds.
const QStringList kOptionalKeys
    = {"focusVerticalSwitchesWorkspace", "layout",         "highlight",        "highlightColorChoice",
       "highlightWidthPoints",           "appearanceMode", "screenEdgeInsets", "shortcutOverrides"};

// Builds a fresh object on every call, so one test row's edits never reach the next. It
// dereferences `encode()`, so it relies on the fixture holding only numbers that JSON can store.
QJsonObject changedObject() { return QJsonDocument::fromJson(*settingsWithEveryFieldChanged().encode()).object(); }

// Goes through the file and `load()` rather than `decode()`, so every row exercises the same path
// a real start takes.
LatSettings loadObject(const QJsonObject& object)
{
    writeSettingsFile(QJsonDocument(object).toJson());
    return LatSettings::load();
}

// The extra pairs are inserted after the three base keys, so an extra key with the same name
// replaces the base value. `rule({})` gives an action with no keys, which no decode accepts.
QJsonObject rule(const QJsonObject& action, std::initializer_list<std::pair<QString, QJsonValue>> extra = {})
{
    QJsonObject object{{"bundleId", "com.example.app"}, {"appName", "Example"}, {"action", action}};
    for (const auto& [key, value] : extra)
        object.insert(key, value);
    return object;
}

// Collects what the settings code reports, for the length of a scope.
class SettingsWarnings
{
public:
    // The previous handler is saved so the destructor can restore it. The shared list is cleared
    // so messages from an earlier scope are never counted.
    SettingsWarnings() : m_previous(qInstallMessageHandler(collect)) { messages().clear(); }
    // The list stays filled after this point; only the next `SettingsWarnings` clears it.
    ~SettingsWarnings() { qInstallMessageHandler(m_previous); }
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }

private:
    // Keeps only warnings in the "lattimo.settings" category. While the scope lasts, every other
    // message is dropped and is not passed to the previous handler.
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && qstrcmp(context.category, "lattimo.settings") == 0)
            messages().append(message);
    }
    // The handler in place before this object, restored by the destructor.
    QtMessageHandler m_previous;
};

// A file of `size` zero bytes that takes no room on the disk.
void makeSparseFile(const QString& path, qint64 size)
{
    QFile file(path);
    // `ASSERT_*` in a void helper only returns from the helper, so the calling test goes on after
    // a failure here.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Resizing a new, empty file adds `size` zero bytes without writing them.
    ASSERT_TRUE(file.resize(size));
}

// All zero when nothing is there.
struct stat lstatOf(const QString& path)
{
    struct stat info = {};
    // `lstat` reports a link itself rather than its target, so a link to /dev/zero shows as
    // `S_IFLNK` and is never opened.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        info = {};
    return info;
}

} // namespace

TEST(LatSettingsFile, SavingTheDefaultsWritesExactlyTheRequiredKeys)
{
    // Sends the paths to a fresh home, so no file from another test is seen.
    LatTestEnv::isolateHome();
    LatSettings().save();
    const QJsonObject saved = readSettingsObject();
    // `QJsonObject` lists its keys in sorted order, so the expected list is sorted too. Equality
    // then also proves that no optional key was written for the defaults.
    EXPECT_EQ(QStringList(saved.keys()), [] {
        QStringList k = kRequiredKeys;
        k.sort();
        return k;
    }());
    EXPECT_EQ(saved["presetColumnWidths"].toArray(), (QJsonArray{0.5, 0.66, 1.0}));
    EXPECT_EQ(saved["appRules"].toArray(), QJsonArray());
    EXPECT_EQ(saved["scrollModifier"], QJsonValue("alt"));
    EXPECT_EQ(saved["swipeDirection"], QJsonValue("Natural"));
    EXPECT_EQ(saved["modKey"], QJsonValue("ctrlAlt"));
    // The file written from the defaults must load back equal to the defaults.
    EXPECT_EQ(LatSettings::load(), LatSettings());
}

TEST(LatSettingsFile, EveryFieldAwayFromItsDefaultSurvivesARoundTrip)
{
    LatTestEnv::isolateHome();
    const LatSettings changed = settingsWithEveryFieldChanged();

    // The fixture really moves every one of the 29 fields: each key differs from the defaults.
    const QJsonObject everything = changedObject();
    // Encodes the defaults with the same encoder, so each key is compared value against value.
    const QJsonObject defaults = QJsonDocument::fromJson(*LatSettings().encode()).object();
    // 29 is the 21 required keys plus the 8 optional ones. With every field moved away from its
    // default, every optional key is written.
    EXPECT_EQ(everything.size(), 29);
    for (const QString& key : everything.keys())
        EXPECT_NE(everything[key], defaults[key]) << key.toStdString();

    changed.save();
    EXPECT_EQ(LatSettings::load(), changed);
}

// The combination was given as ctrl, alt, cmd, shift, key. The file must show its members in
// sorted order: alt, cmd, ctrl, key, shift.
TEST(LatSettingsFile, WritesSortedPrettyJsonWithNestedObjects)
{
    LatTestEnv::isolateHome();
    LatSettings s;
    s.appRules = {AppRule("com.example.tiled", "Tiled", RuleAction::width(0.66)),
                  AppRule("com.example.float", "Floating", RuleAction::float_(), false, 0.5)};
    s.shortcutOverrides = LatSettings::ShortcutOverrides{{"retile", {LatKeyCombo{true, false, false, true, "e"}}}};
    s.save();
    const QByteArray text = readFile(LatPaths::settingsFile());

    // One member per line, keys sorted, nested objects too.
    EXPECT_TRUE(text.contains("\n    \"animation\": \"smooth\",\n    \"appRules\": ["));
    EXPECT_LT(text.indexOf("\"alt\""), text.indexOf("\"cmd\""));
    EXPECT_LT(text.indexOf("\"ctrl\""), text.indexOf("\"key\""));
    EXPECT_LT(text.indexOf("\"key\""), text.indexOf("\"shift\""));

    const QJsonArray rules = readSettingsObject()["appRules"].toArray();
    // A width action is written as {"width": {"_0": value}}. The first rule was built without
    // stack and height and writes neither.
    EXPECT_EQ(rules[0].toObject(), (QJsonObject{{"action", QJsonObject{{"width", QJsonObject{{"_0", 0.66}}}}},
                                                {"appName", "Tiled"},
                                                {"bundleId", "com.example.tiled"}}));
    // A float action is an object with no members. Stack and height, given explicitly here, are
    // both written, and stack is written even though it is false.
    EXPECT_EQ(rules[1].toObject(), (QJsonObject{{"action", QJsonObject{{"float", QJsonObject()}}},
                                                {"appName", "Floating"},
                                                {"bundleId", "com.example.float"},
                                                {"stack", false},
                                                {"height", 0.5}}));
    EXPECT_EQ(
        readSettingsObject()["shortcutOverrides"].toObject(),
        (QJsonObject{{"retile", QJsonArray{QJsonObject{
                                    {"ctrl", true}, {"alt", false}, {"cmd", false}, {"shift", true}, {"key", "e"}}}}}));
}

TEST(LatSettingsFile, FilesThatAreNotASettingsObjectLoadAsTheDefaults)
{
    LatTestEnv::isolateHome();
    // With no file at all, load returns the defaults.
    EXPECT_EQ(LatSettings::load(), LatSettings()); // no file

    // Covers empty text, arrays, null, a bare string, broken JSON, and objects missing all or most
    // required keys. All of them give the defaults.
    for (const char* text : {"", "[]", "[{}]", "null", "\"settings\"", "{", "{}", "{\"focusFollowsMouse\": true}"}) {
        writeSettingsFile(text);
        EXPECT_EQ(LatSettings::load(), LatSettings()) << text;
    }

    // A folder in the file's place can't be read.
    QFile::remove(LatPaths::settingsFile());
    // `mkpath` makes a folder under the settings file's own name.
    QDir().mkpath(LatPaths::settingsFile());
    EXPECT_EQ(LatSettings::load(), LatSettings());
}

TEST(LatSettingsFile, MissingRequiredKeysAndNullOptionalKeys)
{
    LatTestEnv::isolateHome();
    const LatSettings changed = settingsWithEveryFieldChanged();

    // Any required key missing (or null) costs every value, not just that one.
    for (const QString& key : kRequiredKeys) {
        // A fresh copy per key, so only one key is missing at a time.
        QJsonObject object = changedObject();
        object.remove(key);
        EXPECT_EQ(loadObject(object), LatSettings()) << "missing " << key.toStdString();
        // Putting the key back as null must fail just as its absence did.
        object.insert(key, QJsonValue::Null);
        EXPECT_EQ(loadObject(object), LatSettings()) << "null " << key.toStdString();
    }

    // An optional key missing or null is just that field absent.
    for (const QString& key : kOptionalKeys) {
        QJsonObject object = changedObject();
        object.remove(key);
        const LatSettings missing = loadObject(object);
        object.insert(key, QJsonValue::Null);
        const LatSettings null = loadObject(object);

        // Differing from the fixture shows the fixture really sets this key. Equal missing and
        // null results show both read the same way.
        EXPECT_NE(missing, changed) << key.toStdString();
        EXPECT_EQ(missing, null) << key.toStdString();
        // Re-encoding gives the fixture's JSON minus exactly that key, so an empty optional field
        // is left out of the file rather than written as null.
        EXPECT_EQ(QJsonDocument::fromJson(*missing.encode()).object(), [&] {
            QJsonObject expected = changedObject();
            expected.remove(key);
            return expected;
        }()) << key.toStdString();
    }
}

TEST(LatSettingsFile, DecodingRules)
{
    LatTestEnv::isolateHome();
    using Edit = std::function<void(QJsonObject&)>;
    using Expect = std::function<void(LatSettings&)>;
    // One decoding case. `edit` changes the fixture's JSON, and `expect`, when set, applies the
    // same change to the fixture's settings.
    struct Row
    {
        const char* what;
        Edit edit;
        Expect expect; // null: the file loads as the complete defaults
    };
    // The lambdas capture key and value by value, so each row keeps its own copy after the table
    // is built.
    auto set = [](const char* key, QJsonValue value) { return [=](QJsonObject& o) { o.insert(key, value); }; };
    auto setRules = [](QJsonArray rules) { return [=](QJsonObject& o) { o.insert("appRules", rules); }; };
    // Wraps one combination as the only override, under "retile", ready to be inserted whole.
    auto combo = [](QJsonObject c) {
        return QJsonObject{{"shortcutOverrides", QJsonObject{{"retile", QJsonArray{c}}}}};
    };
    // A combination with all five members present and correctly typed. Rows copy it and then break
    // one member.
    const QJsonObject fullCombo{{"ctrl", true}, {"alt", true}, {"cmd", false}, {"shift", false}, {"key", "e"}};

    const Row rows[] = {
        // Enumerations take exactly their raw values.
        {"layout in another case", set("layout", "Canvas"), nullptr},
        {"layout no case", set("layout", "rows"), nullptr},
        {"layout columns", set("layout", "columns"),
         [](LatSettings& s) { s.layout = LatSettings::LayoutMode::columns; }},
        {"direction raw value", set("swipeDirection", "Natural"),
         [](LatSettings& s) { s.swipeDirection = LatSettings::SwipeDirection::natural; }},
        {"direction case name", set("swipeDirection", "natural"), nullptr},
        {"modKey", set("modKey", "CtrlAlt"), nullptr},
        {"padding", set("padding", "none"), [](LatSettings& s) { s.padding = LatSettings::PaddingPreset::none; }},
        {"animation", set("animation", "fast"), nullptr},
        {"highlight", set("highlight", "Glow"), nullptr},
        {"highlight colour", set("highlightColorChoice", "red"), nullptr},
        {"appearance", set("appearanceMode", "auto"), nullptr},
        {"enum as number", set("padding", 1), nullptr},

        // Types are not converted.
        {"bool as number", set("autoCenter", 1), nullptr},
        {"bool as text", set("startAtLogin", "true"), nullptr},
        {"optional bool as text", set("focusVerticalSwitchesWorkspace", "false"), nullptr},
        {"integer as text", set("swipeFingers", "3"), nullptr},
        {"integer with a fraction", set("virtualWorkspaceCount", 2.5), nullptr},
        {"integer past 64 bits", set("swipeFingers", 1e19), nullptr},
        {"integer written as a whole float", [](QJsonObject& o) { o.insert("swipeFingers", 3.0); },
         [](LatSettings& s) { s.swipeFingers = 3; }},
        {"negative integer", set("virtualWorkspaceCount", -2), [](LatSettings& s) { s.virtualWorkspaceCount = -2; }},
        {"number written as an integer", set("defaultColumnWidth", 1),
         [](LatSettings& s) { s.defaultColumnWidth = 1.0; }},
        {"number as text", set("swipeSensitivity", "0.5"), nullptr},
        {"optional number as bool", set("highlightWidthPoints", true), nullptr},
        {"string as number", set("scrollModifier", 1), nullptr},
        {"empty string", set("scrollModifier", ""), [](LatSettings& s) { s.scrollModifier.clear(); }},
        {"widths not an array", set("presetColumnWidths", 0.5), nullptr},
        {"widths with a text", set("presetColumnWidths", QJsonArray{0.5, "1"}), nullptr},
        {"widths with a null", set("presetColumnWidths", QJsonArray{0.5, QJsonValue::Null}), nullptr},
        {"widths empty", set("presetColumnWidths", QJsonArray()), [](LatSettings& s) { s.presetColumnWidths.clear(); }},
        {"rules not an array", set("appRules", QJsonObject()), nullptr},

        // Unknown keys are ignored.
        {"extra key", set("somethingNew", QJsonObject{{"x", 1}}), [](LatSettings&) {}},

        // Edges: all four required integers.
        {"edges", set("screenEdgeInsets", QJsonObject{{"top", 1}, {"bottom", 2}, {"left", 3}, {"right", 4}}),
         [](LatSettings& s) {
             // The four values in the order top, bottom, left, right, as given in the JSON object.
             s.screenEdgeInsets = ScreenEdges{1, 2, 3, 4};
         }},
        {"edges missing one", set("screenEdgeInsets", QJsonObject{{"top", 1}, {"bottom", 2}, {"left", 3}}), nullptr},
        {"edges with a fraction",
         set("screenEdgeInsets", QJsonObject{{"top", 1.5}, {"bottom", 2}, {"left", 3}, {"right", 4}}), nullptr},
        {"edges not an object", set("screenEdgeInsets", QJsonArray{1, 2, 3, 4}), nullptr},

        // Overrides: each value a list of complete combinations.
        {"override switched off", set("shortcutOverrides", QJsonObject{{"retile", QJsonArray()}}),
         [](LatSettings& s) {
             // An empty list is kept as an override with no combinations, not dropped.
             s.shortcutOverrides = LatSettings::ShortcutOverrides{{"retile", {}}};
         }},
        {"override combination",
         [&](QJsonObject& o) { o.insert("shortcutOverrides", combo(fullCombo)["shortcutOverrides"]); },
         [](LatSettings& s) {
             // Matches `fullCombo`: ctrl and alt true, cmd and shift false, key "e".
             s.shortcutOverrides
                 = LatSettings::ShortcutOverrides{{"retile", {LatKeyCombo{true, true, false, false, "e"}}}};
         }},
        {"override combination lacking shift",
         [&](QJsonObject& o) {
             // Copies `fullCombo` so later rows still start from the complete combination. A
             // combination without shift fails the whole file.
             QJsonObject c = fullCombo;
             c.remove("shift");
             o.insert("shortcutOverrides", combo(c)["shortcutOverrides"]);
         },
         nullptr},
        {"override flag as number",
         [&](QJsonObject& o) {
             // 0 in place of `false` is a number where a bool is needed, so the whole file gives
             // the defaults.
             QJsonObject c = fullCombo;
             c.insert("cmd", 0);
             o.insert("shortcutOverrides", combo(c)["shortcutOverrides"]);
         },
         nullptr},
        {"override not a list", set("shortcutOverrides", QJsonObject{{"retile", fullCombo}}), nullptr},
        {"overrides not an object", set("shortcutOverrides", QJsonArray()), nullptr},

        // Rules and their action objects.
        {"float action with an extra key", setRules({rule({{"float", QJsonObject()}, {"note", 1}})}),
         [](LatSettings& s) { s.appRules = {AppRule("com.example.app", "Example", RuleAction::float_())}; }},
        {"float content ignored", setRules({rule({{"float", QJsonObject{{"x", 1}}}})}),
         [](LatSettings& s) { s.appRules = {AppRule("com.example.app", "Example", RuleAction::float_())}; }},
        {"width with an extra key", setRules({rule({{"width", QJsonObject{{"_0", 0.25}, {"_1", 9}}}})}),
         [](LatSettings& s) { s.appRules = {AppRule("com.example.app", "Example", RuleAction::width(0.25))}; }},
        {"width and float", setRules({rule({{"width", QJsonObject{{"_0", 0.25}}}, {"float", QJsonObject()}})}),
         nullptr},
        {"neither width nor float", setRules({rule({{"tile", QJsonObject()}})}), nullptr},
        {"float not an object", setRules({rule({{"float", true}})}), nullptr},
        {"float null", setRules({rule({{"float", QJsonValue::Null}})}), nullptr},
        {"width without _0", setRules({rule({{"width", QJsonObject{{"value", 0.5}}}})}), nullptr},
        {"width as a bare number", setRules({rule({{"width", 0.5}})}), nullptr},
        {"rule without its name",
         setRules({QJsonObject{{"bundleId", "a"}, {"action", QJsonObject{{"float", QJsonObject()}}}}}), nullptr},
        {"rule without an action", setRules({QJsonObject{{"bundleId", "a"}, {"appName", "A"}}}), nullptr},
        {"rule stack and height",
         setRules({rule({{"width", QJsonObject{{"_0", 0.5}}}}, {{"stack", true}, {"height", 0.4}})}),
         [](LatSettings& s) {
             // Stack true and height 0.4 reach the rule as the last two constructor arguments.
             s.appRules = {AppRule("com.example.app", "Example", RuleAction::width(0.5), true, 0.4)};
         }},
        {"rule stack and height null",
         setRules({rule({{"float", QJsonObject()}}, {{"stack", QJsonValue::Null}, {"height", QJsonValue::Null}})}),
         [](LatSettings& s) { s.appRules = {AppRule("com.example.app", "Example", RuleAction::float_())}; }},
        {"rule stack as text", setRules({rule({{"float", QJsonObject()}}, {{"stack", "yes"}})}), nullptr},
        {"one bad rule among good ones", setRules({rule({{"float", QJsonObject()}}), rule({})}), nullptr},
    };

    // A row with no `expect` leaves `expected` as the default-constructed settings. A row with one
    // starts from the fixture and applies the change.
    for (const Row& row : rows) {
        QJsonObject object = changedObject();
        row.edit(object);
        LatSettings expected;
        if (row.expect) {
            expected = settingsWithEveryFieldChanged();
            row.expect(expected);
        }
        // `what` names the failing row, since every row runs in this one test.
        EXPECT_EQ(loadObject(object), expected) << row.what;
    }
}

TEST(LatSettingsFile, AcceptsAnySpacingKeyOrderAndNumberForm)
{
    LatTestEnv::isolateHome();
    // Compact text has no spaces, so the two replacements below find the keys in their "key":value
    // form.
    QByteArray text = QJsonDocument(changedObject()).toJson(QJsonDocument::Compact);
    // 0.66 becomes 6.6e-1, with a space before the colon and a newline and tab after it.
    text.replace("\"defaultColumnWidth\":0.66", "\"defaultColumnWidth\" :\n\t6.6e-1");
    // 3 becomes 3E0: an exponent form with a capital E that must still read as the integer 3.
    text.replace("\"swipeFingers\":3", "\"swipeFingers\": 3E0");
    // Reverse the key order by hand: move the first member to the end.
    const int firstComma = text.indexOf(",\"");
    // Example with {"a":1,"b":2}: firstComma is 6. mid(7, 5) gives "b":2 and mid(1, 5) gives
    // "a":1, so the result is {"b":2,"a":1}.
    text = "{" + text.mid(firstComma + 1, text.size() - firstComma - 2) + "," + text.mid(1, firstComma - 1) + "}";
    // "animation" sorts first, so once it has moved to the end the text must start with
    // "appRules".
    ASSERT_TRUE(text.contains("6.6e-1") && text.contains("3E0") && text.startsWith("{\"appRules\""));
    writeSettingsFile(text);
    // Despite the odd spacing, key order and number forms, the load must equal the fixture.
    EXPECT_EQ(LatSettings::load(), settingsWithEveryFieldChanged()) << text.toStdString();
}

TEST(LatSettingsFile, TheActionErrorNamesTheNumberOfKeys)
{
    // Runs without an isolated home because only `decode()` is called and no file is touched.
    QJsonObject object = changedObject();
    // The only rule's action is an object with no keys.
    object.insert("appRules", QJsonArray{rule(QJsonObject())});
    QString error;
    // `decode()` reports its reason through the pointer it is given.
    EXPECT_FALSE(LatSettings::decode(QJsonDocument(object).toJson(), &error));
    EXPECT_TRUE(error.contains("Invalid number of keys found, expected one.")) << error.toStdString();
}

TEST(LatSettingsFile, AnExtraKeyIsDroppedByTheNextSave)
{
    LatTestEnv::isolateHome();
    QJsonObject object = changedObject();
    object.insert("comeFromTheFuture", true);
    // The unknown key is ignored, so the fixture loads unchanged.
    const LatSettings loaded = loadObject(object);
    EXPECT_EQ(loaded, settingsWithEveryFieldChanged());
    loaded.save();
    // `save` encodes the loaded settings again, and they don't hold the unknown key.
    EXPECT_FALSE(readSettingsObject().contains("comeFromTheFuture"));
}

TEST(LatSettingsFile, AFileThatDoesNotDecodeIsKeptBesideTheNewOne)
{
    LatTestEnv::isolateHome();
    const QString bad = LatPaths::settingsFile() + ".bad";
    QJsonObject object = changedObject();
    // "Canvas" is not the exact raw value, so the whole file fails to decode.
    object.insert("layout", "Canvas");
    const QByteArray original = QJsonDocument(object).toJson();
    writeSettingsFile(original);

    EXPECT_EQ(LatSettings::load(), LatSettings());
    // The bytes that failed are copied whole beside the file.
    EXPECT_EQ(readFile(bad), original);
    // The settings file itself is left as it was until a save replaces it.
    EXPECT_EQ(readFile(LatPaths::settingsFile()), original); // left in place until a save

    LatSettings changed;
    changed.autoCenter = true;
    changed.save();
    EXPECT_EQ(LatSettings::load(), changed);
    // A later save replaces settings.json and leaves the kept copy alone.
    EXPECT_EQ(readFile(bad), original);

    // A good file, a missing one and an empty one leave nothing to keep.
    QFile::remove(bad);
    // The file that the save wrote decodes, so this load makes no copy.
    LatSettings::load();
    QFile::remove(LatPaths::settingsFile());
    LatSettings::load();
    // Empty text loads as the defaults but is not kept aside.
    writeSettingsFile("");
    LatSettings::load();
    EXPECT_FALSE(QFileInfo::exists(bad));
}

// settings.json linked into a dotfile repository whose copy doesn't decode (a merge left its
// markers in it): that copy is the user's, so it is neither copied nor ever replaced. The
// defaults apply, the load says so, and every save is refused saying why, with the link and
// its target as they were, until a load finds the file decoding; then saves go through the
// link as before.
TEST(LatSettingsFile, ALinkedFileThatDoesNotDecodeIsLeftAlone)
{
    LatSettings mine;
    mine.dimInactiveWindows = true;
    LatSettings theirs;
    theirs.autoCenter = true;
    // Conflict markers around two encoded settings make text that doesn't decode.
    const QByteArray merged = "<<<<<<< HEAD\n" + *mine.encode() + "=======\n" + *theirs.encode() + ">>>>>>> laptop\n";
    const struct
    {
        const char* name;
        // Links `path` to `dotfile` (the repository's copy) in its own way.
        std::function<void(const QString& dotfile, const QString& path)> link;
    } cases[] = {
        {"an absolute link",
         [](const QString& dotfile, const QString& path) { ASSERT_TRUE(QFile::link(dotfile, path)); }},
        {"a relative link",
         [](const QString&, const QString& path) {
             // The relative target resolves from the settings file's folder. The canonical-path
             // check below needs it to reach home/dotfiles, so that folder sits three levels below
             // home.
             ASSERT_TRUE(QFile::link("../../../dotfiles/lattimo/settings.json", path));
         }},
        {"a link to a link",
         [](const QString& dotfile, const QString& path) {
             // An intermediate link in .config, so the settings file reaches the dotfile through
             // two links.
             const QString hop = LatTestEnv::home() + "/.config/lattimo-settings.json";
             ASSERT_TRUE(QDir().mkpath(QFileInfo(hop).absolutePath()));
             ASSERT_TRUE(QFile::link(dotfile, hop));
             ASSERT_TRUE(QFile::link(hop, path));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home per case, so no link, reason or .bad file from an earlier case carries
        // over.
        const QString home = LatTestEnv::isolateHome();
        LatPaths::ensureDirs();
        const QString path = LatPaths::settingsFile();
        const QString dotfile = home + "/dotfiles/lattimo/settings.json";
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dotfile).absolutePath()));
        {
            QFile file(dotfile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(merged);
            // A hand-written engine.toml is needed to show it is kept as engine.toml.bad even
            // though the settings are left alone.
            QFile config(LatPaths::engineConfigFile());
            ASSERT_TRUE(config.open(QIODevice::WriteOnly));
            config.write("# mine\n");
        }
        // The link is made only after the dotfile exists, so it is never dangling.
        c.link(dotfile, path);

        SettingsWarnings warnings;
        // The linked file doesn't decode, so the defaults apply.
        EXPECT_EQ(LatSettings::load(), LatSettings());
        const QString said = warnings.messages().join('\n');
        // The warning names the settings path, the resolved target, and that the text doesn't
        // decode.
        EXPECT_TRUE(said.contains(path + " links to " + dotfile + ", which doesn't decode (")) << said.toStdString();
        EXPECT_TRUE(said.contains("the defaults apply, and it is left alone")) << said.toStdString();
        // No copy of the user's merged file is made.
        EXPECT_FALSE(QFileInfo::exists(path + ".bad"));
        // engine.toml is still regenerated from the defaults, so it is kept as for any file.
        EXPECT_EQ(readFile(LatPaths::engineConfigFile() + ".bad"), "# mine\n");

        // The same reason is returned by `leftAloneReason()` and by every refused save.
        const QString reason = path + " links to " + dotfile + ", which doesn't decode as settings; left alone";
        EXPECT_EQ(LatSettings::leftAloneReason(), reason);
        QString error;
        // Even valid settings are refused while the reason is set.
        EXPECT_FALSE(theirs.save(&error));
        EXPECT_EQ(error, reason);
        EXPECT_FALSE(LatSettings().save());
        // The dotfile keeps the merged text, and the name stays a link to it.
        EXPECT_EQ(readFile(dotfile), merged);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_EQ(QFileInfo(path).canonicalFilePath(), QFileInfo(dotfile).canonicalFilePath());

        // The merge resolved, the next load reads it and saves go through the link again.
        {
            QFile file(dotfile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // `encode()` gives the text of `mine`, which decodes.
            file.write(*mine.encode());
        }
        // A load that decodes clears the reason.
        EXPECT_EQ(LatSettings::load(), mine);
        EXPECT_EQ(LatSettings::leftAloneReason(), QString());
        EXPECT_TRUE(theirs.save());
        // The save writes through the link into the dotfile, and the link survives.
        EXPECT_EQ(readFile(dotfile), *theirs.encode());
        EXPECT_TRUE(QFileInfo(path).isSymLink());
    }
}

TEST(LatSettingsFile, WhatCantBeReadAsSettingsIsMovedAsideUnread)
{
    // Each thing under the name gives the defaults at once (a FIFO without a writer would
    // hang the start, /dev/zero would fill the memory), is reported, and is moved to
    // settings.json.bad whole, never read or copied; the hand-written engine configuration
    // is kept beside itself. The next save then writes a fresh file and leaves the moved
    // thing alone.
    const struct
    {
        // `name` labels the case in the trace, `make` puts the thing under the settings name,
        // `type` is the file type expected at .bad, and `says` is a word the warning must contain.
        const char* name;
        std::function<void(const QString&)> make;
        mode_t type;
        const char* says;
    } cases[] = {
        {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }, S_IFIFO,
         "not a regular file"},
        {"a link to /dev/zero", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); }, S_IFLNK,
         "not a regular file"},
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, S_IFDIR, "not a regular file"},
        {"a sparse file of 1 GiB", [](const QString& p) { makeSparseFile(p, qint64(1) << 30); }, S_IFREG, "too large"},
        {"one byte over the limit", [](const QString& p) { makeSparseFile(p, LatSettings::fileLimit + 1); }, S_IFREG,
         "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LatTestEnv::isolateHome();
        const QString path = LatPaths::settingsFile();
        const QString kept = path + ".bad";
        const QString config = LatPaths::engineConfigFile();
        // Only the folder is made here; the thing under the settings name comes from `make`.
        ASSERT_TRUE(QDir().mkpath(LatPaths::appSupportDir()));
        {
            QFile file(config);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("# mine\n");
        }
        c.make(path);
        // A rename keeps the inode, so the same inode at .bad shows the object itself was moved
        // rather than read and copied.
        const ino_t inode = lstatOf(path).st_ino;

        SettingsWarnings warnings;
        EXPECT_EQ(LatSettings::load(), LatSettings());
        const QString said = warnings.messages().join('\n');
        // Two warnings: one for the settings thing and one for engine.toml being kept.
        EXPECT_EQ(warnings.messages().size(), 2) << said.toStdString();
        EXPECT_TRUE(said.contains(path) && said.contains(c.says)) << said.toStdString();
        EXPECT_TRUE(said.contains(config + " is kept as " + config + ".bad")) << said.toStdString();
        // After the move, nothing at all remains under the settings name.
        EXPECT_EQ(lstatOf(path).st_mode, 0u); // nothing left under the name
        // The link case stays `S_IFLNK`, so the link was moved and /dev/zero was never opened.
        EXPECT_EQ(lstatOf(kept).st_mode & S_IFMT, c.type);
        EXPECT_EQ(lstatOf(kept).st_ino, inode);
        EXPECT_EQ(readFile(config + ".bad"), "# mine\n");

        LatSettings changed;
        changed.autoCenter = true;
        changed.save();
        EXPECT_EQ(LatSettings::load(), changed);
        // The save writes a new settings.json and leaves the moved thing in place.
        EXPECT_EQ(lstatOf(kept).st_ino, inode);
        // Nothing of the size of the moved file was written anywhere.
        qint64 blocks = 0;
        // `st_blocks` counts 512-byte units, so the sum in bytes must stay below 64 KiB, far under
        // a copy of any large file. A folder at .bad is not listed, because only files are
        // included.
        for (const QFileInfo& entry : QDir(LatPaths::appSupportDir()).entryInfoList(QDir::Files | QDir::Hidden))
            blocks += lstatOf(entry.filePath()).st_blocks;
        EXPECT_LT(blocks * 512, 64 * 1024);
    }
}

TEST(LatSettingsFile, AFileAtTheLimitIsReadAndKeptAsAnyOther)
{
    LatTestEnv::isolateHome();
    // `makeSparseFile` makes no folders, so the file is first written this way; the resize then
    // replaces its contents.
    writeSettingsFile("");
    makeSparseFile(LatPaths::settingsFile(), LatSettings::fileLimit);
    SettingsWarnings warnings;
    // Exactly `fileLimit` bytes are still read, and zero bytes don't decode.
    EXPECT_EQ(LatSettings::load(), LatSettings());
    const QString said = warnings.messages().join('\n');
    // One warning, unlike the two when a thing is moved aside.
    EXPECT_EQ(warnings.messages().size(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("doesn't decode")) << said.toStdString();
    // A file at the limit is copied whole to .bad, not moved, so `fileLimit` bytes land there.
    EXPECT_EQ(readFile(LatPaths::settingsFile() + ".bad").size(), LatSettings::fileLimit);
    // The original stays at its full size until a save.
    EXPECT_EQ(QFileInfo(LatPaths::settingsFile()).size(), LatSettings::fileLimit); // left until a save
}

TEST(LatSettingsFile, ANumberJsonCannotHoldIsNeverSaved)
{
    LatTestEnv::isolateHome();
    const LatSettings good = settingsWithEveryFieldChanged();
    // A good file is on disk first, so a failed save has something to leave unchanged.
    good.save();
    const QByteArray before = readFile(LatPaths::settingsFile());

    // Every field that holds a floating-point number, including inside rules, gets a NaN or an
    // infinity, which JSON can't store.
    const std::function<void(LatSettings&)> poisons[] = {
        [](LatSettings& s) { s.defaultColumnWidth = std::nan(""); },
        [](LatSettings& s) { s.swipeSensitivity = INFINITY; },
        [](LatSettings& s) { s.presetColumnWidths.append(-INFINITY); },
        [](LatSettings& s) { s.highlightWidthPoints = std::nan(""); },
        [](LatSettings& s) { s.appRules.append(AppRule("a", "A", RuleAction::width(std::nan("")))); },
        [](LatSettings& s) { s.appRules.append(AppRule("a", "A", RuleAction::float_(), true, INFINITY)); },
    };
    for (const auto& poison : poisons) {
        LatSettings bad = good;
        poison(bad);
        // `encode()` gives no bytes for any of them.
        EXPECT_FALSE(bad.encode().has_value());
        bad.save();
        // The save writes nothing, so the earlier file stays byte for byte.
        EXPECT_EQ(readFile(LatPaths::settingsFile()), before);
    }
}

TEST(LatSettingsFile, NumbersIgnoreTheLocale)
{
    LatTestEnv::isolateHome();
    // The current default locale is kept so it can be restored for the tests that follow.
    const QLocale previous;
    // German writes 0.66 as "0,66", which would not be valid JSON.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const LatSettings changed = settingsWithEveryFieldChanged();
    changed.save();
    const QByteArray text = readFile(LatPaths::settingsFile());
    const LatSettings loaded = LatSettings::load();
    // Restored before the checks, so the rest of the run is unaffected whether they pass or fail.
    QLocale::setDefault(previous);

    // The number is written with a point, whatever the locale.
    EXPECT_TRUE(text.contains("\"defaultColumnWidth\": 0.66,")) << text.toStdString();
    EXPECT_EQ(loaded, changed);
}

TEST(LatSettingsFile, SaveCreatesTheFoldersAndAWriteErrorIsSilent)
{
    LatTestEnv::isolateHome();
    LatSettings().save();
    // Saving also creates the engine state and log folders.
    EXPECT_TRUE(QFileInfo(LatPaths::engineStateDir()).isDir());
    EXPECT_TRUE(QFileInfo(LatPaths::logsDir()).isDir());

    // A folder where the settings file should be can't be replaced: nothing changes.
    QFile::remove(LatPaths::settingsFile());
    // With a folder under the settings file's name, the save can't put a file there.
    QDir().mkpath(LatPaths::settingsFile());
    settingsWithEveryFieldChanged().save();
    EXPECT_TRUE(QFileInfo(LatPaths::settingsFile()).isDir());
    // No file at all remains in the app support folder, so the failed save left none of its own
    // behind.
    EXPECT_EQ(QDir(LatPaths::appSupportDir()).entryList(QDir::Files), QStringList());
}
