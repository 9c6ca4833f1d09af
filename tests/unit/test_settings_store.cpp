#include "Core/Settings/LatSettingsStore.h"
#include "support/LatTestEnv.h"
#include "test_settings_fixture.h"

#include <QFileInfo>
#include <QSignalSpy>

// Each test runs in its own process, so each one creates the shared store afresh.

TEST(LatSettingsStore, TheFirstUseLoadsTheFileAndNeitherSavesNorPosts)
{
    LatTestEnv::isolateHome();
    QJsonObject object = QJsonDocument::fromJson(*settingsWithEveryFieldChanged().encode()).object();
    object.insert("unknownKey", 1); // would vanish on a save
    const QByteArray text = QJsonDocument(object).toJson();
    writeSettingsFile(text);

    LatSettingsStore& store = LatSettingsStore::shared();
    EXPECT_EQ(&store, &LatSettingsStore::shared());
    EXPECT_EQ(store.settings(), settingsWithEveryFieldChanged());
    EXPECT_EQ(readFile(LatPaths::settingsFile()), text);
}

TEST(LatSettingsStore, OnlyARealChangeSavesThenPostsOnce)
{
    LatTestEnv::isolateHome();
    LatSettingsStore& store = LatSettingsStore::shared();
    EXPECT_EQ(store.settings(), LatSettings());
    QSignalSpy posted(&store, &LatSettingsStore::settingsChanged);

    // Equal values: nothing written, nothing posted. Four zero edges over absent edges are
    // the same value.
    store.setSettings(LatSettings());
    store.update([](LatSettings& s) { s.setScreenEdges(ScreenEdges{}); });
    store.setSettings(store.settings());
    EXPECT_EQ(posted.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(LatPaths::settingsFile()));

    // A real change: the whole file is on disk when the observers hear of it, and nothing is
    // written after them (the observer removes the file; it must stay gone).
    QJsonObject seenByObserver;
    const auto observer = QObject::connect(&store, &LatSettingsStore::settingsChanged, [&] {
        seenByObserver = readSettingsObject();
        QFile::remove(LatPaths::settingsFile());
    });
    LatSettings changed;
    changed.autoCenter = true;
    store.setSettings(changed);
    EXPECT_EQ(posted.count(), 1);
    EXPECT_EQ(store.settings(), changed);
    EXPECT_EQ(seenByObserver.size(), 21);
    EXPECT_EQ(seenByObserver["autoCenter"], QJsonValue(true));
    EXPECT_FALSE(QFileInfo::exists(LatPaths::settingsFile()));

    // The same value again is not a change.
    store.setSettings(changed);
    EXPECT_EQ(posted.count(), 1);
    EXPECT_FALSE(QFileInfo::exists(LatPaths::settingsFile()));
    QObject::disconnect(observer);

    // No debouncing: every changing assignment saves and posts.
    for (double width : {0.3, 0.4, 0.5, 0.4})
        store.update([&](LatSettings& s) { s.defaultColumnWidth = width; });
    EXPECT_EQ(posted.count(), 5);
    EXPECT_EQ(LatSettings::load(), store.settings());

    // Stored edges set to four zeros is a change (back to absent).
    store.update([](LatSettings& s) { s.setScreenEdges(ScreenEdges{0, 0, 8, 0}); });
    store.update([](LatSettings& s) { s.setScreenEdges(ScreenEdges{}); });
    EXPECT_EQ(posted.count(), 7);
    EXPECT_FALSE(readSettingsObject().contains("screenEdgeInsets"));
}

TEST(LatSettingsStore, AChangeThatCannotBeSavedIsStillPosted)
{
    LatTestEnv::isolateHome();
    LatSettingsStore& store = LatSettingsStore::shared();
    QSignalSpy posted(&store, &LatSettingsStore::settingsChanged);
    store.update([](LatSettings& s) { s.dimInactiveWindows = true; });
    const QByteArray saved = readFile(LatPaths::settingsFile());

    // A value JSON can't hold: the file keeps the last good settings.
    store.update([](LatSettings& s) { s.swipeSensitivity = std::numeric_limits<double>::infinity(); });
    EXPECT_EQ(posted.count(), 2);
    EXPECT_EQ(readFile(LatPaths::settingsFile()), saved);

    // A write error: a folder where the file should be.
    QFile::remove(LatPaths::settingsFile());
    QDir().mkpath(LatPaths::settingsFile());
    store.update([](LatSettings& s) { s.swipeSensitivity = 0.5; });
    EXPECT_EQ(posted.count(), 3);
    EXPECT_EQ(store.settings().swipeSensitivity, 0.5);
}

TEST(LatSettingsStore, BindingsReadTheStoreAndWriteThroughIt)
{
    LatTestEnv::isolateHome();
    LatSettingsStore& store = LatSettingsStore::shared();
    QSignalSpy posted(&store, &LatSettingsStore::settingsChanged);

    auto fingers = store.binding(&LatSettings::swipeFingers);
    auto layout = store.binding(&LatSettings::layoutMode, &LatSettings::setLayoutMode);
    auto edges = store.binding(&LatSettings::screenEdges, &LatSettings::setScreenEdges);
    EXPECT_EQ(fingers.get(), 4);
    EXPECT_EQ(layout.get(), LatSettings::LayoutMode::columns);

    fingers.set(3);
    EXPECT_EQ(store.settings().swipeFingers, 3);
    EXPECT_EQ(readSettingsObject()["swipeFingers"], QJsonValue(3));
    EXPECT_EQ(posted.count(), 1);

    // A derived value set to its fallback stores it: a change the first time only.
    layout.set(LatSettings::LayoutMode::columns);
    layout.set(LatSettings::LayoutMode::columns);
    EXPECT_EQ(store.settings().layout, LatSettings::LayoutMode::columns);
    EXPECT_EQ(posted.count(), 2);

    edges.set(ScreenEdges{});
    EXPECT_EQ(posted.count(), 2);
    edges.set(ScreenEdges{4, 0, 0, 0});
    EXPECT_EQ(edges.get(), (ScreenEdges{4, 0, 0, 0}));
    EXPECT_EQ(posted.count(), 3);

    // A change made elsewhere shows through the binding.
    store.update([](LatSettings& s) { s.swipeFingers = 5; });
    EXPECT_EQ(fingers.get(), 5);

    // The store is also an observable property.
    EXPECT_EQ(store.property("settings").value<LatSettings>(), store.settings());
}

TEST(LatSettingsStore, ReloadAssignsWhatTheFileHolds)
{
    LatTestEnv::isolateHome();
    LatSettingsStore& store = LatSettingsStore::shared();
    QSignalSpy posted(&store, &LatSettingsStore::settingsChanged);

    store.reload(); // still no file: the defaults again, no change
    EXPECT_EQ(posted.count(), 0);

    settingsWithEveryFieldChanged().save();
    store.reload();
    EXPECT_EQ(store.settings(), settingsWithEveryFieldChanged());
    EXPECT_EQ(posted.count(), 1);

    store.reload();
    EXPECT_EQ(posted.count(), 1);
}
