// The line under a settings page's header that says the settings aren't being saved.
#include "Base/LatFileWriter.h"
#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettingsStore.h"
#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SettingsSaveNotice.h"
#include "SettingsWindow/SettingsSwitch.h"
#include "SettingsWindow/SettingsToggleRow.h"
#include "support/LatAccessibleEvents.h"
#include "support/LatTestEnv.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// The user's focus is on the control whose change failed: the line is said as it appears and
// again when its reason changes, never for the same reason twice, and a screen reader walking
// the page finds it under the heading, as a text of its own, while it shows.
TEST(SettingsSaveNotice, AScreenReaderHearsTheLineAppearAndFindsItUnderTheHeading)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    LatSettingsStore& store = LatSettingsStore::shared();
    SettingsPage page(SettingsSection::general);
    auto* row = new SettingsToggleRow("Dim inactive windows");
    row->bind(store.binding(&LatSettings::dimInactiveWindows));
    page.addContent(row);
    page.resize(640, 480);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    SettingsSwitch* toggle = row->toggle();
    toggle->setFocus(Qt::TabFocusReason);
    QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(page.header());
    auto* notice = page.header()->saveNotice();
    EXPECT_EQ(heading->childCount(), 0);

    LatAccessibleEvents events;
    // Each press waits for its save, so what is said is what that save found.
    auto press = [&] {
        QTest::keyClick(toggle, Qt::Key_Space);
        LatFileWriter::shared().flush();
        QCoreApplication::processEvents();
    };

    ASSERT_TRUE(QDir().mkpath(LatPaths::settingsFile()));
    press();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 10000));
    const QString folder = SettingsSaveNotice::message(store.saveError());
    EXPECT_TRUE(events.waitForAnnouncement(folder));
    EXPECT_EQ(QApplication::focusWidget(), toggle);
    EXPECT_TRUE(events.of(QAccessible::Focus).isEmpty()) << "the focus stays where it was";
    ASSERT_EQ(heading->childCount(), 1);
    QAccessibleInterface* line = heading->child(0);
    EXPECT_EQ(line->object(), notice);
    EXPECT_EQ(line->role(), QAccessible::StaticText);
    EXPECT_EQ(line->text(QAccessible::Name), folder);
    EXPECT_EQ(line->parent(), heading);
    EXPECT_EQ(heading->indexOfChild(line), 0);
    // The heading still reads as the page's title and subtitle.
    EXPECT_EQ(heading->text(QAccessible::Name), "General");

    // The same reason again: nothing new to say.
    press();
    EXPECT_EQ(events.announcements(), QStringList{folder});

    // Another reason: settings.json a link into a folder that isn't there. It is said.
    ASSERT_TRUE(QDir(LatPaths::settingsFile()).removeRecursively());
    const QString missing = LatPaths::appSupportDir() + "/missing/settings.json";
    ASSERT_TRUE(QFile::link(missing, LatPaths::settingsFile()));
    press();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->text() != folder; }, 10000));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_NE(notice->text(), folder);
    EXPECT_EQ(events.announcements(), (QStringList{folder, notice->text()}));
    EXPECT_EQ(heading->child(0)->text(QAccessible::Name), notice->text());

    // Saved at last: the line goes, with nothing to say, and the heading has no child again.
    ASSERT_TRUE(QFile::remove(LatPaths::settingsFile()));
    press();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, 10000));
    EXPECT_EQ(events.announcements().size(), 2);
    EXPECT_EQ(heading->childCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), toggle);
}

// settings.json links to a dotfile repository's copy that doesn't decode: the page says from
// the start that the settings aren't saved and why, a change holds in memory, and the copy
// stays byte for byte as the user left it.
TEST(SettingsSaveNotice, ALinkedFileThatDoesNotDecodeIsSaidAndLeftAlone)
{
    const QString home = LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    const QString dotfile = home + "/dotfiles/settings.json";
    const QByteArray merged = "<<<<<<< HEAD\n{\"autoCenter\": true}\n=======\n{}\n>>>>>>> laptop\n";
    ASSERT_TRUE(QDir().mkpath(home + "/dotfiles"));
    {
        QFile file(dotfile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(merged);
    }
    ASSERT_TRUE(QFile::link(dotfile, LatPaths::settingsFile()));

    LatSettingsStore& store = LatSettingsStore::shared();
    SettingsPage page(SettingsSection::general);
    page.resize(640, 480);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* notice = page.header()->saveNotice();
    const QString reason
        = LatPaths::settingsFile() + " links to " + dotfile + ", which doesn't decode as settings; left alone";
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), SettingsSaveNotice::message(reason));

    store.update([](LatSettings& s) { s.dimInactiveWindows = true; });
    LatSettingsStore::flushWrites();
    QCoreApplication::processEvents();
    EXPECT_TRUE(store.settings().dimInactiveWindows);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), SettingsSaveNotice::message(reason));
    QFile file(dotfile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), merged);
    EXPECT_TRUE(QFileInfo(LatPaths::settingsFile()).isSymLink());
}
