// The offer to take over an engine configuration the user already had, end to end on the
// test's private home: the real candidate search, the real copy, the real settings store.
#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettingsStore.h"
#include "SettingsWindow/GeneralSettingsView.h"
#include "SettingsWindow/SettingsGroup.h"
#include "SettingsWindow/SettingsImportBanner.h"
#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsRow.h"
#include "support/LatTestEnv.h"
#include "test_kit_support.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    LatSettingsStore::flushWrites(); // the files are written in the background
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    LatSettingsStore::flushWrites(); // the files are written in the background
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString home() { return LatTestEnv::home(); }

// A banner in a shown window, as on the General page.
struct Shown
{
    Shown() : page(new SettingsPage(SettingsSection::general)), banner(new SettingsImportBanner)
    {
        page->addContent(banner);
        page->resize(560, 480);
        page->show();
    }
    SettingsRow* row() const { return banner->findChild<SettingsRow*>(); }
    std::unique_ptr<SettingsPage> page;
    SettingsImportBanner* banner;
};

const QByteArray kHandWritten = "# mine\n[options]\nfocus_follows_mouse = true\n\xE2\x9C\x93 odd bytes \x01\n";

} // namespace

TEST(SettingsImportBanner, ImportCopiesTheFileTurnsCustomModeOnAndGoesAway)
{
    writeFile(home() + "/.paneru.toml", kHandWritten);
    Shown shown;
    ASSERT_TRUE(shown.banner->isVisible());
    ASSERT_NE(shown.row(), nullptr);
    EXPECT_EQ(shown.row()->title(), "Existing Paneru config found");
    EXPECT_EQ(shown.row()->caption(), "Import .paneru.toml and keep editing it by hand.");
    SettingsPillButton* import = shown.banner->importButton();
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->text(), "Import");
    EXPECT_EQ(import->style().kind, LatPillButtonStyle::Kind::primary);
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        kit::saveArtifact(kit::render(*shown.page),
                          QStringLiteral("settings-import-banner-%1.png").arg(dark ? "dark" : "light"));
    }

    QTest::mouseClick(import, Qt::LeftButton, {}, import->rect().center());
    EXPECT_EQ(readFile(LatPaths::engineConfigFile()), kHandWritten) << "byte for byte";
    EXPECT_TRUE(LatSettingsStore::shared().settings().useCustomConfigFile);
    LatSettingsStore::flushWrites(); // the files are written in the background
    EXPECT_TRUE(QFileInfo::exists(LatPaths::settingsFile())) << "turning custom mode on saved the settings";
    EXPECT_TRUE(shown.banner->imported());
    EXPECT_FALSE(shown.banner->isVisible()) << "gone at once";

    // Neither a later visit nor a later run offers it again.
    SettingsImportBanner later;
    EXPECT_FALSE(later.importable().has_value());
    EXPECT_EQ(later.importButton(), nullptr);
}

TEST(SettingsImportBanner, WhatIsOfferedAndWhen)
{
    // With a settings file the offer never shows, whatever exists beside it.
    writeFile(home() + "/.paneru", kHandWritten);
    writeFile(LatPaths::settingsFile(), "{}");
    {
        Shown shown;
        EXPECT_FALSE(shown.banner->isVisible());
        EXPECT_EQ(shown.row(), nullptr);
    }
    QFile::remove(LatPaths::settingsFile());
    QFile::remove(home() + "/.paneru");

    // Only the file under the configuration folder: the caption names it.
    writeFile(home() + "/.config/paneru/paneru.toml", kHandWritten);
    Shown shown;
    ASSERT_TRUE(shown.banner->isVisible());
    EXPECT_EQ(shown.row()->caption(), "Import paneru.toml and keep editing it by hand.");
    EXPECT_EQ(SettingsImportBanner::caption("/x/y/my & <b>file.toml"),
              "Import my & <b>file.toml and keep editing it by hand.")
        << "a file name is shown as it is";
}

TEST(SettingsImportBanner, AFailedImportLeavesEverythingAsItWas)
{
    writeFile(home() + "/.paneru.toml", kHandWritten);
    Shown shown;
    ASSERT_TRUE(shown.banner->isVisible());
    QFile::remove(home() + "/.paneru.toml");
    const QByteArray before = readFile(LatPaths::engineConfigFile());

    shown.banner->importButton()->click();
    EXPECT_FALSE(shown.banner->imported());
    EXPECT_TRUE(shown.banner->isVisible()) << "the banner stays, silently";
    EXPECT_FALSE(LatSettingsStore::shared().settings().useCustomConfigFile);
    EXPECT_EQ(readFile(LatPaths::engineConfigFile()), before);
    LatSettingsStore::flushWrites(); // the files are written in the background
    EXPECT_FALSE(QFileInfo::exists(LatPaths::settingsFile()));

    // Another candidate appeared meanwhile: the import searches again and takes it.
    writeFile(home() + "/.config/paneru/paneru.toml", "# the other one\n");
    shown.banner->importButton()->click();
    EXPECT_TRUE(shown.banner->imported());
    EXPECT_EQ(readFile(LatPaths::engineConfigFile()), "# the other one\n");
}

TEST(SettingsImportBanner, TheGeneralPageStartsWithIt)
{
    writeFile(home() + "/.paneru.toml", kHandWritten);
    std::unique_ptr<QWidget> page(latGeneralPage());
    auto* banner = page->findChild<SettingsImportBanner*>();
    ASSERT_NE(banner, nullptr);
    auto* column = static_cast<SettingsPage*>(page.get())->column();
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->isAncestorOf(banner));
    const auto groups = column->findChildren<SettingsGroup*>();
    ASSERT_FALSE(groups.isEmpty());
    page->resize(700, 900);
    page->show();
    QApplication::processEvents();
    for (SettingsGroup* group : groups)
        if (!banner->isAncestorOf(group)) {
            EXPECT_LT(banner->mapTo(column, QPoint(0, 0)).y(), group->mapTo(column, QPoint(0, 0)).y())
                << "above " << qPrintable(group->title());
        }
}
