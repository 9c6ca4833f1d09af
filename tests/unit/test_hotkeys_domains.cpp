// The live preference-domain reader: one JSON file per domain, read afresh at every call,
// with JSON types kept apart.
#include "Platform/LatService.h"
#include "Platform/PreferenceDomains.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// section(..., 0, -2) drops the last path segment, so "/h/prefs/a.json" gives "/h/prefs". Truncate
// makes a rewrite replace the whole file, and a failed ASSERT returns only from this helper, not
// from the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// This machine's reader, made afresh (the process may have made one already).
LatPreferenceDomainsService& liveReader()
{
    // Resetting first makes shared() build a new reader after the test has set
    // LAT_PREFERENCES_DIR, instead of returning one made under an earlier test's setting.
    LatService<LatPreferenceDomainsService>::reset();
    return LatPreferenceDomainsService::shared();
}

} // namespace

TEST(PreferenceDomains, TypedReadsKeepJsonTypesApart)
{
    const QString dir = LatTestEnv::isolateHome() + QStringLiteral("/prefs");
    qputenv("LAT_PREFERENCES_DIR", dir.toUtf8());
    // There is one key per JSON shape: "whole" and "exp" are whole values written as doubles,
    // "edge" is the largest qint64, "huge" lies beyond qint64's range and "nothing" is a stored
    // null.
    writeFile(dir + QStringLiteral("/com.example.test.json"), R"({
        "flag": true, "int": 3, "whole": 3.0, "exp": 3e2, "frac": 2.5, "neg": -4,
        "huge": 1e30, "edge": 9223372036854775807, "text": "yes", "dict": {"a": 1}, "list": [1, "x"],
        "nothing": null
    })");
    const LatPreferenceDomainsService& prefs = liveReader();
    const QString d = QStringLiteral("com.example.test");

    EXPECT_EQ(prefs.boolValue("flag", d), true);
    EXPECT_EQ(prefs.boolValue("int", d), std::nullopt); // a number is no Boolean
    EXPECT_EQ(prefs.boolValue("text", d), std::nullopt);

    // Integer reads take any number with a whole value in qint64 range, however it is written: 3.0
    // gives 3 and 3e2 gives 300.
    EXPECT_EQ(prefs.integerValue("int", d), 3);
    EXPECT_EQ(prefs.integerValue("whole", d), 3);
    EXPECT_EQ(prefs.integerValue("exp", d), 300);
    EXPECT_EQ(prefs.integerValue("neg", d), -4);
    EXPECT_EQ(prefs.integerValue("edge", d), std::numeric_limits<qint64>::max());
    // Not converted: neither rounded nor wrapped.
    EXPECT_EQ(prefs.integerValue("frac", d), std::nullopt);
    EXPECT_EQ(prefs.integerValue("huge", d), std::nullopt);
    EXPECT_EQ(prefs.integerValue("flag", d), std::nullopt);

    EXPECT_EQ(prefs.doubleValue("frac", d), 2.5);
    // Double reads take integers too, so 3 comes back as 3.0.
    EXPECT_EQ(prefs.doubleValue("int", d), 3.0);
    EXPECT_EQ(prefs.doubleValue("flag", d), std::nullopt);
    EXPECT_EQ(prefs.doubleValue("text", d), std::nullopt);

    EXPECT_EQ(prefs.stringValue("text", d), QStringLiteral("yes"));
    EXPECT_EQ(prefs.stringValue("int", d), std::nullopt);
    // Object and array reads each refuse the other's shape.
    EXPECT_EQ(prefs.dictionaryValue("dict", d), (QJsonObject{{"a", 1}}));
    EXPECT_EQ(prefs.dictionaryValue("list", d), std::nullopt);
    EXPECT_EQ(prefs.arrayValue("list", d), (QJsonArray{1, "x"}));
    EXPECT_EQ(prefs.arrayValue("dict", d), std::nullopt);

    // A stored null is a value, of no type that the typed reads take; a missing key is none.
    EXPECT_EQ(prefs.value("nothing", d), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(prefs.boolValue("nothing", d), std::nullopt);
    EXPECT_EQ(prefs.value("missing", d), std::nullopt);
}

TEST(PreferenceDomains, EveryReadGoesToTheFileAgain)
{
    const QString dir = LatTestEnv::isolateHome() + QStringLiteral("/prefs");
    qputenv("LAT_PREFERENCES_DIR", dir.toUtf8());
    const LatPreferenceDomainsService& prefs = liveReader();
    const QString file = dir + QStringLiteral("/com.apple.dock.json");

    // Before the file exists the read is empty. The same reader then sees each write and the
    // removal, so no value is kept between calls.
    EXPECT_EQ(prefs.boolValue("mru-spaces", "com.apple.dock"), std::nullopt);
    writeFile(file, R"({"mru-spaces": true})");
    EXPECT_EQ(prefs.boolValue("mru-spaces", "com.apple.dock"), true);
    writeFile(file, R"({"mru-spaces": false})");
    EXPECT_EQ(prefs.boolValue("mru-spaces", "com.apple.dock"), false);
    QFile::remove(file);
    EXPECT_EQ(prefs.boolValue("mru-spaces", "com.apple.dock"), std::nullopt);
}

TEST(PreferenceDomains, WhatIsNoDomainFileReadsAsNothing)
{
    const QString home = LatTestEnv::isolateHome();
    const QString dir = home + QStringLiteral("/prefs");
    qputenv("LAT_PREFERENCES_DIR", dir.toUtf8());
    const LatPreferenceDomainsService& prefs = liveReader();
    const auto read = [&](const char* domain) { return prefs.value("k", QLatin1String(domain)); };

    // Each file here fails in its own way to be a readable domain: truncated JSON, a top-level
    // array instead of an object, and a well-formed object padded past one megabyte that the test
    // still expects to read as nothing.
    writeFile(dir + QStringLiteral("/broken.json"), R"({"k": )");
    writeFile(dir + QStringLiteral("/list.json"), R"([{"k": 1}])");
    writeFile(dir + QStringLiteral("/big.json"), "{\"k\": 1, \"pad\": \"" + QByteArray(1024 * 1024, 'x') + "\"}");
    // A FIFO with no writer, which a plain open for reading would block on, and a link to
    // /dev/zero, whose content never ends; both must come back empty.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + QStringLiteral("/fifo.json")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir + QStringLiteral("/zero.json")));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/folder.json")));
    // A domain name must not lead out of the folder.
    writeFile(home + QStringLiteral("/outside.json"), R"({"k": 1})");
    writeFile(dir + QStringLiteral("/ok.json"), R"({"k": 1})");

    // Besides the files above, the empty name and ".." must name no domain.
    for (const char* domain : {"missing", "broken", "list", "big", "fifo", "zero", "folder", "../outside", "", ".."})
        EXPECT_EQ(read(domain), std::nullopt) << domain;
    // A good file in the same folder still reads, so the empty results above come from the files
    // themselves, not from the set-up.
    EXPECT_EQ(read("ok"), QJsonValue(1));
}

TEST(PreferenceDomains, TheDefaultFolderIsInTheConfigFolder)
{
    const QString home = LatTestEnv::isolateHome();
    // With the override unset, the reader falls back to Lattimo/preferences under XDG_CONFIG_HOME,
    // which the test takes from its isolated environment.
    qunsetenv("LAT_PREFERENCES_DIR");
    writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Lattimo/preferences/com.apple.spaces.json"),
              R"({"spans-displays": true})");
    EXPECT_EQ(liveReader().boolValue("spans-displays", "com.apple.spaces"), true);

    // An empty override is no override.
    qputenv("LAT_PREFERENCES_DIR", "");
    // liveReader() is called again so the reader is rebuilt under the empty variable and still
    // finds the default folder.
    EXPECT_EQ(liveReader().boolValue("spans-displays", "com.apple.spaces"), true);
}
