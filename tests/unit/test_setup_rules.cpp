// The readers and rules of the set-up check: lenient value readings, the trackpad verdicts,
// the display arrangement and the window-manager names.
#include "Core/Services/LatDefaultsValue.h"
#include "Core/Services/LatSetupRules.h"
#include "Core/Services/LatTrackpadCheck.h"
#include "test_setup_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const QString pad = trackpadDomain;
const QString bt = bluetoothTrackpadDomain;

} // namespace

// Each case pairs what is stored under a key with what the boolean reader should make of it.
// Booleans pass through. Numbers read true when non-zero, so 0.5 is true and -0.0 is false. Text
// is trimmed and compared without case, and only yes/true/1 and no/false/0 are accepted. Any other
// text, a stored null, an array or an object reads as nothing.
TEST(SetupRules, BooleanReaderAcceptsNumbersBooleansAndSixWords)
{
    struct Case
    {
        // std::nullopt here means no value was stored at all, which is not the same as a stored
        // JSON null.
        std::optional<QJsonValue> stored;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QJsonValue(true), true},
        {QJsonValue(false), false},
        {QJsonValue(0), false},
        {QJsonValue(-0.0), false},
        {QJsonValue(2), true},
        {QJsonValue(0.5), true},
        {QJsonValue("YES"), true},
        {QJsonValue(" True\n"), true},
        {QJsonValue("1"), true},
        {QJsonValue("no"), false},
        {QJsonValue("\tFALSE "), false},
        {QJsonValue("0"), false},
        {QJsonValue("on"), std::nullopt},
        {QJsonValue("2"), std::nullopt},
        {QJsonValue(""), std::nullopt},
        {QJsonValue(QJsonValue::Null), std::nullopt},
        {QJsonValue(QJsonArray{true}), std::nullopt},
        {QJsonValue(QJsonObject{{"a", true}}), std::nullopt},
    };
    for (const Case& c : cases) {
        // The value is wrapped in a one-element array because QJsonDocument holds only arrays or
        // objects, so scalars can be printed in the failure message. "none" marks a missing value.
        const QString shown
            = c.stored ? QString::fromUtf8(QJsonDocument(QJsonArray{*c.stored}).toJson(QJsonDocument::Compact))
                       : "none";
        EXPECT_EQ(LatDefaultsValue::bool_(c.stored), c.expected) << shown.toStdString();
    }
}

// Each entry in values is one trackpad domain's stored swipe setting. Only a value that reads as
// the integer 2 counts as using the swipe. Values that cannot be read are dropped. When nothing
// readable is left, the default decides, and that is on for four fingers and off for three. For
// example, {4, "2.0"} drops the text and falls back to true. {4, 1} is readable and is not 2, so
// it gives false.
TEST(SetupRules, SwipeValuesCountOnlyATwo)
{
    struct Case
    {
        qint64 fingers;
        // One entry per trackpad domain, with std::nullopt where that domain stores nothing.
        QList<std::optional<QJsonValue>> values;
        bool uses;
    };
    const Case cases[] = {
        // Nothing stored: the system's default is four-finger swipes, not three.
        {3, {std::nullopt, std::nullopt}, false},
        {4, {std::nullopt, std::nullopt}, true},
        {4, {QJsonValue("abc"), QJsonValue(true)}, true}, // unreadable values are dropped
        {3, {QJsonValue(" 2\n"), std::nullopt}, true},
        {3, {QJsonValue("+2"), std::nullopt}, true},
        {3, {QJsonValue(2.9), std::nullopt}, true}, // a number's whole part
        {4, {QJsonValue(1), std::nullopt}, false},
        {4, {QJsonValue(0), QJsonValue(2)}, true},
        {4, {QJsonValue("2.0"), std::nullopt}, true}, // not an integer text: as if nothing was stored
        {3, {QJsonValue("2.0"), std::nullopt}, false},
        {4, {QJsonValue("-2"), std::nullopt}, false},
        {4, {QJsonValue("99999999999999999999"), QJsonValue(1)}, false},
    };
    // A single readable 2 in any domain is enough, even beside a readable 0 or 1, as the {0, 2}
    // case shows.
    for (const Case& c : cases)
        EXPECT_EQ(LatTrackpadCheck::macOSUsesSwipe(c.fingers, c.values), c.uses) << c.fingers;
}

// Text reads over the full qint64 range, and one past the maximum reads as nothing. Numbers are
// cut toward zero, so -2.7 gives -2, and numbers beyond the range give nothing. A lone sign, text
// with inner spaces, and booleans are rejected.
TEST(SetupRules, IntegerReaderBounds)
{
    EXPECT_EQ(LatDefaultsValue::integer(QJsonValue("-9223372036854775808")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(LatDefaultsValue::integer(QJsonValue("9223372036854775807")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(LatDefaultsValue::integer(QJsonValue("9223372036854775808")), std::nullopt);
    EXPECT_EQ(LatDefaultsValue::integer(QJsonValue(1e300)), std::nullopt);
    EXPECT_EQ(LatDefaultsValue::integer(QJsonValue(-2.7)), -2);
    EXPECT_EQ(LatDefaultsValue::integer(QJsonValue("+")), std::nullopt);
    EXPECT_EQ(LatDefaultsValue::integer(QJsonValue("1 2")), std::nullopt);
    EXPECT_EQ(LatDefaultsValue::integer(QJsonValue(true)), std::nullopt);
}

// The finger count picks the swipe key, and five fingers read the four-finger key. A swipe in
// either domain is reported as macOSSwipe before three-finger drag is looked at. Drag is checked
// only for three fingers and counts from either domain.
TEST(SetupRules, TrackpadConflicts)
{
    using C = LatTrackpadCheck::Conflict;
    struct Case
    {
        const char* what;
        qint64 fingers;
        // Built from key/value pairs, where each key is a domain prefix plus a key name. An empty
        // list stores nothing, so the defaults apply.
        TableReader reader;
        std::optional<C> expected;
    };
    const Case cases[] = {
        {"three, nothing stored", 3, {}, std::nullopt},
        {"four, nothing stored", 4, {}, C::macOSSwipe},
        {"four, switched off in both",
         4,
         {{pad + "TrackpadFourFingerHorizSwipeGesture", 0}, {bt + "TrackpadFourFingerHorizSwipeGesture", 0}},
         std::nullopt},
        {"four, on in the second domain",
         4,
         {{pad + "TrackpadFourFingerHorizSwipeGesture", 0}, {bt + "TrackpadFourFingerHorizSwipeGesture", 2}},
         C::macOSSwipe},
        {"three, drag in the second domain only", 3, {{bt + "TrackpadThreeFingerDrag", "YES"}}, C::threeFingerDrag},
        {"three, drag off", 3, {{pad + "TrackpadThreeFingerDrag", false}}, std::nullopt},
        {"three, swipe wins over drag",
         3,
         {{pad + "TrackpadThreeFingerHorizSwipeGesture", 2}, {pad + "TrackpadThreeFingerDrag", true}},
         C::macOSSwipe},
        {"four ignores three-finger drag",
         4,
         {{pad + "TrackpadFourFingerHorizSwipeGesture", 1}, {pad + "TrackpadThreeFingerDrag", true}},
         std::nullopt},
        {"five reads the four-finger key", 5, {{pad + "TrackpadFourFingerHorizSwipeGesture", 2}}, C::macOSSwipe},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LatTrackpadCheck::conflict(c.fingers, c.reader), c.expected) << c.what;
}

// Separate Spaces counts as off only when spans-displays reads as boolean true. A missing value,
// false, or unreadable text like "maybe" all leave it on.
TEST(SetupRules, SeparateSpacesAreOnUnlessSpanningReadsTrue)
{
    const QString key = "com.apple.spaces/spans-displays";
    EXPECT_TRUE(LatSetupRules::separateSpacesOn(TableReader{}));
    EXPECT_TRUE(LatSetupRules::separateSpacesOn(TableReader{{key, false}}));
    EXPECT_TRUE(LatSetupRules::separateSpacesOn(TableReader{{key, "maybe"}}));
    EXPECT_FALSE(LatSetupRules::separateSpacesOn(TableReader{{key, 1}}));
    EXPECT_FALSE(LatSetupRules::separateSpacesOn(TableReader{{key, " Yes"}}));
}

// The result is true when any pair of displays sits side by side. Their horizontal spans must not
// overlap, but any gap is allowed. They must also share at least two points of height. With the
// first display at y 0..900, a second starting at y 898 shares 898..900, which is two points, so
// it counts. One starting at 899 shares only one point, so it does not.
TEST(SetupRules, SideBySideDisplays)
{
    struct Case
    {
        const char* what;
        QList<QRectF> frames;
        bool sideBySide;
    };
    const Case cases[] = {
        {"none", {}, false},
        {"one", {{0, 0, 1440, 900}}, false},
        {"right of the first", {{0, 0, 1440, 900}, {1440, 0, 1440, 900}}, true},
        {"left of the first", {{0, 0, 1440, 900}, {-1920, -100, 1920, 1080}}, true},
        {"stacked above", {{0, 0, 1440, 900}, {0, 900, 1440, 900}}, false},
        {"stacked below", {{0, 0, 1440, 900}, {0, -900, 1440, 900}}, false},
        {"beside, sharing only one point of height", {{0, 0, 1440, 900}, {1440, 899, 1440, 900}}, false},
        {"beside, sharing two points", {{0, 0, 1440, 900}, {1440, 898, 1440, 900}}, true},
        {"a point of gap or overlap still touches", {{0, 0, 1440, 900}, {1441, 0, 800, 600}}, true},
        {"far apart still counts", {{0, 0, 1440, 900}, {5000, 0, 800, 600}}, true},
        {"overlapping horizontally", {{0, 0, 1440, 900}, {1000, 0, 1440, 900}}, false},
        {"the pair that counts is not the first", {{0, 0, 100, 100}, {0, 100, 100, 100}, {100, 100, 100, 100}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LatSetupRules::hasSideBySide(c.frames), c.sideBySide) << c.what;
}

// A listed bundle id matches whatever its case, but only as the whole id, so the ".helper" suffix
// misses. It yields a fixed name and the shown name is ignored. Failing that, a word found in the
// name or bundle id, in any case, selects the app. The given name is returned when it is non-empty
// and the fixed name otherwise, as the empty-name case shows.
TEST(SetupRules, WindowManagerNames)
{
    struct Case
    {
        std::optional<QString> bundleId;
        std::optional<QString> name;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"com.knollsoft.Rectangle", "Whatever", "Rectangle"},
        {"COM.KNOLLSOFT.RECTANGLE", std::nullopt, "Rectangle"},
        {"com.manytricks.Moom", "Moom", "Moom"},
        {"com.knollsoft.Rectangle.helper", "Rectangle Helper", std::nullopt},
        {"org.example.app", "my CATENOR tool", "my CATENOR tool"},
        {"org.catenor.app", std::nullopt, "Catenor"},
        {"org.CaTeNoR.app", "", "Catenor"},
        {std::nullopt, std::nullopt, std::nullopt},
        {"org.gnome.Terminal", "Terminal", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LatSetupRules::windowManagerName(c.bundleId, c.name), c.expected)
            << c.bundleId.value_or("-").toStdString() << " " << c.name.value_or("-").toStdString();
    // These pin the sizes of both lists, so adding or removing an entry means updating these
    // counts.
    EXPECT_EQ(LatSetupRules::knownApps().size(), 7);
    EXPECT_EQ(LatSetupRules::knownProcesses().size(), 2);
}

TEST(SetupRules, AMissingDomainHasNothingToJudgeAPresentOneItsDefaults)
{
    // The trackpad gestures live in either trackpad's domain: the rule applies once one of
    // them exists.
    using C = LatTrackpadCheck::Conflict;
    // Dropping the final character of each prefix gives the bare domain names that absentDomains
    // is compared against.
    const QString padDomain = pad.chopped(1);
    const QString btDomain = bt.chopped(1);
    struct SwipeCase
    {
        const char* what;
        QStringList absent;
        TableReader reader;
        qint64 fingers;
        std::optional<C> expected;
    };
    // If neither domain exists, there is no verdict. Once one exists, its missing keys take the
    // defaults, so four fingers still conflict through the default swipe.
    const SwipeCase swipeCases[] = {
        {"four, neither domain", {padDomain, btDomain}, {}, 4, std::nullopt},
        {"three, neither domain", {padDomain, btDomain}, {}, 3, std::nullopt},
        {"four, built-in domain without the key", {btDomain}, {}, 4, C::macOSSwipe},
        {"four, Bluetooth domain without the key", {padDomain}, {}, 4, C::macOSSwipe},
        {"three, a domain without the key", {btDomain}, {}, 3, std::nullopt},
        {"four, switched off in the only domain",
         {btDomain},
         {{pad + "TrackpadFourFingerHorizSwipeGesture", 0}},
         4,
         std::nullopt},
        {"four, on in the only domain",
         {padDomain},
         {{bt + "TrackpadFourFingerHorizSwipeGesture", 2}},
         4,
         C::macOSSwipe},
        {"three, drag on in the only domain",
         {btDomain},
         {{pad + "TrackpadThreeFingerDrag", true}},
         3,
         C::threeFingerDrag},
    };
    // Each case is taken by copy because its reader is changed before it is judged.
    for (SwipeCase c : swipeCases) {
        c.reader.absentDomains = QSet<QString>(c.absent.begin(), c.absent.end());
        EXPECT_EQ(LatTrackpadCheck::conflict(c.fingers, c.reader), c.expected) << c.what;
    }

    // "Automatically rearrange Spaces" lives in the Dock's domain and is on by default.
    const QString key = "com.apple.dock/mru-spaces";
    struct SpacesCase
    {
        const char* what;
        bool dockExists;
        TableReader reader;
        bool rearrange;
    };
    const SpacesCase spacesCases[] = {
        {"no Dock domain", false, {}, false},
        {"Dock domain without the key", true, {}, true},
        {"off", true, {{key, false}}, false},
        {"off as a number", true, {{key, 0}}, false},
        {"off as a word", true, {{key, " NO"}}, false},
        {"on", true, {{key, true}}, true},
        {"unreadable: the default", true, {{key, "sometimes"}}, true},
    };
    for (SpacesCase c : spacesCases) {
        if (!c.dockExists)
            c.reader.absentDomains = {"com.apple.dock"};
        EXPECT_EQ(LatSetupRules::spacesRearrange(c.reader), c.rearrange) << c.what;
    }
}
