// What a settings change leaves on disk, now that the writer's thread encodes settings.json
// and renders engine.toml's window tables: the same bytes as when the GUI thread made them,
// the last value of a burst, and every queued write landed before anyone reads or quits.
#include "Base/LatFileWriter.h"
#include "Base/LatUserDefaults.h"
#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Core/Settings/LatShortcuts.h"
#include "support/LatTestEnv.h"
#include "test_settings_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

QString goldenFile() { return QStringLiteral(LAT_TEST_SOURCE_DIR "/unit/golden/settings_changes.txt"); }

// The changes a user makes over a session, rules among them: each step's files are compared
// with the bytes the app wrote for the same step when the GUI thread made them.
struct Step
{
    const char* name;
    std::function<void()> change;
};

void update(const std::function<void(LatSettings&)>& change) { LatSettingsStore::shared().update(change); }

const std::vector<Step>& steps()
{
    static const std::vector<Step> all{
        {"rules added",
         [] {
             update([](LatSettings& s) {
                 s.appRules = {
                     AppRule("org.example.Editor", "Editor", RuleAction::width(0.5)),
                     AppRule("org.example.Editor", "Editor again", RuleAction::float_()),
                     AppRule("com.Example-App.\xC3\xBC\"x", "Quotes \"and\" \\ back", RuleAction::width(0.66), true,
                             0.4),
                     AppRule("", "No identifier", RuleAction::width(0.3)),
                     AppRule("org.example.Stack", "Stack", RuleAction::width(1e308), true),
                 };
             });
         }},
        {"an unrelated setting", [] { update([](LatSettings& s) { s.dimInactiveWindows = true; }); }},
        {"no padding", [] { update([](LatSettings& s) { s.padding = LatSettings::PaddingPreset::none; }); }},
        {"one rule changed", [] { update([](LatSettings& s) { s.appRules[2].action = RuleAction::width(0.75); }); }},
        {"a rule removed", [] { update([](LatSettings& s) { s.appRules.removeAt(1); }); }},
        {"canvas", [] { update([](LatSettings& s) { s.setLayoutMode(LatSettings::LayoutMode::canvas); }); }},
        {"a blue glow",
         [] {
             update([](LatSettings& s) {
                 s.setActiveHighlight(LatSettings::ActiveHighlight::glow);
                 s.setHighlightColor(LatSettings::HighlightColor::blue);
             });
         }},
        {"a shortcut off", [] { update([](LatSettings& s) { LatShortcuts::turnOff("focus_west", s); }); }},
        {"bindings paused", [] { LatConfigWriter::shared().setPausesBindings(true); }},
        {"bindings back", [] { LatConfigWriter::shared().setPausesBindings(false); }},
        {"every rule gone", [] { update([](LatSettings& s) { s.appRules.clear(); }); }},
    };
    return all;
}

QByteArray transcript()
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    LatConfigWriter::shared().startObserving();
    QByteArray text;
    for (const Step& step : steps()) {
        step.change();
        text += QByteArray("=== ") + step.name + "\n--- settings.json\n" + readFile(LatPaths::settingsFile())
                + "--- engine.toml\n" + readFile(LatPaths::engineConfigFile());
    }
    return text;
}

} // namespace

TEST(SettingsChangeFiles, ASessionOfChangesWritesTheSameBytesAsEver)
{
    const QByteArray text = transcript();
    if (qEnvironmentVariableIsSet("LAT_WRITE_GOLDEN")) {
        QFile out(goldenFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        GTEST_SKIP() << "wrote " << goldenFile().toStdString();
    }
    const QByteArray golden = readFile(goldenFile());
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(text.toStdString(), golden.toStdString());
}

// A burst over thousands of rules, behind a slow disk: every change but the last of each file
// is superseded before its bytes are made, and what lands is the last value, in both files,
// also when the end of the process (exit()'s wait, without an event loop) is what waits.
TEST(SettingsChangeFiles, TheLastChangeOfABurstLandsAndTheQuitWaitsForIt)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    LatConfigWriter::shared().startObserving();
    LatSettings many;
    for (int i = 0; i < 3000; ++i)
        many.appRules.append(AppRule(QStringLiteral("org.example.app%1").arg(i), QStringLiteral("App %1").arg(i),
                                     RuleAction::width(0.5)));
    LatSettingsStore& store = LatSettingsStore::shared();
    LatFileWriter& writer = LatFileWriter::shared();
    writer.holdForTests();
    const int superseded = writer.supersededCount();
    store.setSettings(many);
    for (int i = 1; i <= 30; ++i) {
        store.update([i](LatSettings& s) {
            s.swipeSensitivity = 0.1 + 0.01 * i;
            if (i % 3 == 0)
                s.appRules[i].action = RuleAction::float_();
        });
    }
    EXPECT_EQ(writer.supersededCount() - superseded, 2 * 30) << "the first value's two writes and 29 more pairs";
    writer.waitUntilWritten();
    EXPECT_EQ(LatSettings::decode(readFile(LatPaths::settingsFile())), store.settings());
    EXPECT_EQ(readFile(LatPaths::engineConfigFile()),
              LatConfigGenerator::toml(store.settings(), LatConfigWriter::inputs(false)).toUtf8());
}

// The writer's own promises for a job that makes its bytes: made on the writer's thread, never
// for a superseded job; a failure to make them is that file's result, nothing to write without
// a reason is no result at all. whenWritten() follows the queue without waiting for it.
TEST(LatFileWriterJobs, BytesAreMadeOnTheWritersThreadOnlyForJobsThatRun)
{
    const QString folder = LatTestEnv::isolateHome();
    LatFileWriter& writer = LatFileWriter::shared();
    QStringList results;
    QObject::connect(&writer, &LatFileWriter::written, &writer, [&](const QString& path, const QString& error) {
        results.append(QFileInfo(path).fileName() + ": " + error);
    });
    std::atomic<int> made{0};
    std::atomic<bool> onGuiThread{false};
    QThread* gui = QThread::currentThread();
    const auto job = [&](const QString& name, std::optional<QByteArray> bytes, const QString& error) {
        return LatFileWriter::Job{folder + '/' + name, {}, {}, true, false, [&, bytes, error](QString* why) {
                                      ++made;
                                      if (QThread::currentThread() == gui)
                                          onGuiThread = true;
                                      *why = error;
                                      return bytes;
                                  }};
    };

    struct Case
    {
        const char* file;
        std::optional<QByteArray> bytes;
        QString error;
        const char* result; // nullptr: none
    };
    const Case cases[] = {
        {"a.txt", QByteArray("made\n"), {}, "a.txt: "},
        {"b.txt", std::nullopt, QStringLiteral("too large"), "b.txt: too large"},
        {"c.txt", std::nullopt, {}, nullptr},
    };
    writer.holdForTests();
    for (const Case& c : cases) {
        writer.submit(job(c.file, QByteArray("superseded\n"), {}));
        writer.submit(job(c.file, c.bytes, c.error));
    }
    bool followed = false;
    QObject context;
    writer.whenWritten(&context, [&] { followed = true; });
    bool heardAfterItsEnd = false;
    {
        QObject shortLived;
        writer.whenWritten(&shortLived, [&] { heardAfterItsEnd = true; });
    }
    EXPECT_FALSE(followed) << "three writes are still queued";

    writer.flush();
    EXPECT_EQ(made, 3) << "superseded jobs make nothing";
    EXPECT_FALSE(onGuiThread);
    QStringList expected;
    for (const Case& c : cases) {
        if (c.result)
            expected.append(QString::fromLatin1(c.result));
    }
    EXPECT_EQ(results, expected);
    EXPECT_EQ(readFile(folder + "/a.txt"), "made\n");
    EXPECT_FALSE(QFileInfo::exists(folder + "/b.txt"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/c.txt"));
    EXPECT_TRUE(followed);

    EXPECT_FALSE(heardAfterItsEnd);

    // Without a flush: from the event loop, once the write has landed.
    followed = false;
    writer.submit(job("d.txt", QByteArray("d\n"), {}));
    writer.whenWritten(&context, [&] { followed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return followed; }, 20000));
    EXPECT_EQ(readFile(folder + "/d.txt"), "d\n");

    // Nothing queued: at once.
    followed = false;
    writer.whenWritten(&context, [&] { followed = true; });
    EXPECT_TRUE(followed);
}

// The user defaults are QSettings' file as ever: QSettings reads what the writer wrote, a
// change keeps what QSettings (or a person) put there, in other sections too, and a value
// reads back at once, before its write has landed.
TEST(LatUserDefaultsFile, QSettingsReadsItAndWhatOthersWroteStays)
{
    const QString folder = LatTestEnv::isolateHome();
    const QString path = folder + "/defaults/app.conf";
    {
        QSettings theirs(path, QSettings::IniFormat);
        theirs.setValue("theirs", "kept");
        theirs.setValue("Other/key", 7);
    }
    LatUserDefaults defaults(path);
    LatFileWriter::shared().holdForTests();
    struct Case
    {
        const char* key;
        QVariant value;
    };
    const Case cases[] = {
        {"flag", true},
        {"off", false},
        {"when", QStringLiteral("2024-05-01T12:34:56.789Z")},
        {"awkward", QStringLiteral(" a, b; c = \"d\" \\ @e ")},
        {"at", QStringLiteral("@Variant(not one)")},
        {"words", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x98\x80 \xF0\x9F\x98\x80")},
    };
    for (const Case& c : cases)
        defaults.setValue(c.key, c.value);
    defaults.remove("theirs");
    defaults.setValue("theirs", "again");
    defaults.remove("theirs");
    for (const Case& c : cases) {
        EXPECT_EQ(defaults.value(c.key).toString(), c.value.toString()) << c.key << " before the write";
    }
    EXPECT_FALSE(defaults.value("theirs").isValid());
    LatFileWriter::shared().flush();

    QSettings read(path, QSettings::IniFormat);
    for (const Case& c : cases) {
        EXPECT_EQ(read.value(c.key).toString(), c.value.toString()) << c.key;
        EXPECT_EQ(defaults.value(c.key).toString(), c.value.toString()) << c.key << " from the file";
    }
    EXPECT_TRUE(read.value("flag").toBool());
    EXPECT_FALSE(read.value("off").toBool());
    EXPECT_FALSE(read.contains("theirs"));
    EXPECT_EQ(read.value("Other/key").toInt(), 7);
}
