// The line under a settings page's header that says the settings aren't being saved.
#include "Base/LatFileWriter.h"
#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Settings/SettingsFrame.h"
#include "Settings/SettingsSaveNotice.h"
#include "support/LatTestEnv.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

// Hidden while saves succeed; after a failed save the header says why, in one line, until a
// save succeeds. The value the user chose stays.
TEST(SettingsSaveNotice, AFailedSaveShowsUnderTheHeaderUntilASaveSucceeds)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    LatSettingsStore& store = LatSettingsStore::shared();
    SettingsPage page(SettingsSection::general);
    page.resize(640, 480);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* notice = page.header()->findChild<SettingsSaveNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());

    // A folder where the file should be: the write is refused.
    ASSERT_TRUE(QDir().mkpath(LatPaths::settingsFile()));
    store.update([](LatSettings& s) { s.dimInactiveWindows = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 10000));
    EXPECT_TRUE(store.settings().dimInactiveWindows);
    EXPECT_TRUE(notice->text().startsWith("Couldn't save settings: ")) << notice->text().toStdString();
    EXPECT_EQ(notice->text(), SettingsSaveNotice::message(store.saveError()));
    EXPECT_TRUE(notice->text().contains("a folder")) << notice->text().toStdString();
    // Below the title and the subtitle, inside the header.
    EXPECT_GE(notice->geometry().top(), page.header()->subtitleText()->geometry().bottom());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(notice);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), notice->text());

    // The next change tries again; once it lands, the line goes.
    ASSERT_TRUE(QDir(LatPaths::settingsFile()).removeRecursively());
    store.update([](LatSettings& s) { s.autoCenter = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, 10000));
    LatFileWriter::shared().flush();
    EXPECT_EQ(LatSettings::load(), store.settings());

    // A page made while the error stands shows it from the start.
    ASSERT_TRUE(QFile::remove(LatPaths::settingsFile()));
    ASSERT_TRUE(QDir().mkpath(LatPaths::settingsFile()));
    store.update([](LatSettings& s) { s.autoCenter = false; });
    LatFileWriter::shared().flush();
    SettingsPage later(SettingsSection::layout);
    later.resize(640, 480);
    later.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
    EXPECT_TRUE(later.header()->findChild<SettingsSaveNotice*>()->isVisible());
}
