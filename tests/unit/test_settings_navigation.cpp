/*
 * Checks the settings sidebar's section table and the shared selection. The table test compares
 * allCases with literal rows in sidebar order, so any reordered, added or renamed section fails,
 * and each raw value must map back through fromRawValue. Lookup is exact, with no case folding or
 * trimming. The selection test uses the process-wide shared object, so it expects general on entry
 * and restores it before leaving.
 */
#include "Core/App/LatSettingsNavigation.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(SettingsSection, TableInSidebarOrder)
{
    struct Row
    {
        const char* raw;
        const char* title;
        const char* symbol;
        const char* subtitle;
    };
    const Row rows[] = {
        {"general", "General", "gearshape", "Startup, engine and focus behaviour."},
        {"layout", "Layout", "rectangle.split.3x1", "How windows sit in the row."},
        {"gestures", "Gestures", "hand.draw", "Slide the row with your trackpad or scroll wheel."},
        {"shortcuts", "Shortcuts", "command", "Keyboard control of the row."},
        {"workspaces", "Workspaces", "square.stack.3d.up", "Stack separate rows of windows, one above the other."},
        {"appRules", "App Rules", "app.badge.checkmark", "Per-app behaviour for new windows."},
        {"setup", "Mac setup", "checkmark.shield", "macOS settings and permissions that can stop a feature."},
        {"about", "About", "info.circle", "Version and credits."},
    };
    const auto all = SettingsSection::allCases();
    // ASSERT, not EXPECT: the loop reads all up to index 7, which would run past the end of a
    // shorter list.
    ASSERT_EQ(all.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(all[i].rawValue(), rows[i].raw);
        EXPECT_EQ(all[i].id(), rows[i].raw);
        EXPECT_EQ(all[i].title(), QString::fromUtf8(rows[i].title));
        EXPECT_EQ(all[i].symbol(), rows[i].symbol);
        EXPECT_EQ(all[i].subtitle(), QString::fromUtf8(rows[i].subtitle));
        EXPECT_EQ(SettingsSection::fromRawValue(rows[i].raw), all[i]);
    }
}

TEST(SettingsSection, UnknownRawValuesGiveNoSection)
{
    EXPECT_EQ(SettingsSection::fromRawValue("appRules"), SettingsSection(SettingsSection::appRules));
    // Wrong case, a trailing space, a longer name and the empty string all miss; the stream names
    // the spelling that failed.
    for (const char* raw : {"", "AppRules", "apprules", "General", "setup ", "macSetup"})
        EXPECT_FALSE(SettingsSection::fromRawValue(raw).has_value()) << raw;
}

TEST(LatSettingsNavigation, StartsAtGeneralAndTellsObserversOfChanges)
{
    auto& nav = LatSettingsNavigation::shared();
    EXPECT_EQ(nav.selection(), SettingsSection::general);
    QSignalSpy spy(&nav, &LatSettingsNavigation::selectionChanged);
    nav.setSelection(SettingsSection::setup);
    // Setting the section it already holds emits nothing, which is why the spy counts one.
    nav.setSelection(SettingsSection::setup);
    EXPECT_EQ(nav.selection(), SettingsSection::setup);
    EXPECT_EQ(spy.count(), 1);
    nav.setSelection(SettingsSection::general);
}
