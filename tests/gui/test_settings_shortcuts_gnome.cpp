// The shortcut editor on GNOME: the desktop's own shortcuts from the installed schemas' defaults
// (GSettings on its memory backend, as every test has it), named as the schema names them.

// GIO before the rest, with Qt's `signals` keyword (already defined by the printers every test
// file includes) put aside: GLib's headers have members of that name.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include "Core/Settings/LatSettingsStore.h"
#include "Platform/DesktopShortcuts.h"
#include "Platform/LatService.h"
#include "Platform/PreferenceDomains.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/ShortcutEditor.h"
#include "SettingsWindow/ShortcutEditorPopup.h"
#include "SettingsWindow/ShortcutsSettingsView.h"
#include "test_settings_support.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A key's summary in the installed schema `id`; empty when the schema or the key is missing.
QString installedSummary(const char* id, const char* key)
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
    if (!schema)
        return {};
    QString summary;
    if (g_settings_schema_has_key(schema, key)) {
        GSettingsSchemaKey* k = g_settings_schema_get_key(schema, key);
        summary = QString::fromUtf8(g_settings_schema_key_get_summary(k));
        g_settings_schema_key_unref(k);
    }
    g_settings_schema_unref(schema);
    return summary;
}

} // namespace

TEST(SettingsShortcutsGnome, CtrlAltLeftNamesGnomesWorkspaceSwitch)
{
    qputenv("GSETTINGS_BACKEND", "memory");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    LatService<LatPreferenceDomainsService>::reset();
    LatService<LatDesktopShortcutsService>::reset();
    const QString left = installedSummary("org.gnome.desktop.wm.keybindings", "switch-to-workspace-left");
    if (left.isEmpty())
        GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
    const QString gnome = "GNOME uses this for \u201C" + left
                          + "\u201D. One of them may stop working; you can change it in Settings \u203A Keyboard "
                            "\u203A Keyboard Shortcuts.";

    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion{true};
    settingstest::PageWindow<ShortcutsSettingsView> p({640, 760});
    struct Case
    {
        const char* name;
        LatSettings::ModKey modKey;
        QStringList lines;
        QString primary;
    };
    const Case cases[] = {
        // Lattimo's own shortcuts on ⌘⌥: GNOME's is the one clash, which saving may keep.
        {"command option", LatSettings::ModKey::cmdAlt, {gnome}, "Save Anyway"},
        // On ⌃⌥ "Focus left" has it too, and the button offers to turn that one off.
        {"control option",
         LatSettings::ModKey::ctrlAlt,
         {"Already used by \u201CFocus left\u201D.", gnome},
         "Turn Off \u201CFocus left\u201D and Save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settingstest::store().update([&](LatSettings& s) { s.modKey = c.modKey; });
        p.page->openEditor(QStringLiteral("window_focus_south"));
        ShortcutEditorPopup* popup = p.page->editorPopup();
        ASSERT_TRUE(popup && popup->isVisible());
        ShortcutEditor* editor = popup->editor();
        QTest::mouseClick(editor->recorderBox(), Qt::LeftButton);
        ASSERT_TRUE(editor->isRecording());
        QTest::keyClick(editor->recorderBox(), Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
        ASSERT_FALSE(editor->isRecording());

        QStringList lines;
        for (const ShortcutMessageLine* line : editor->conflictLines()) {
            EXPECT_TRUE(line->isVisibleTo(popup));
            EXPECT_EQ(line->symbol(), "exclamationmark.triangle");
            lines << line->text();
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(editor->primaryButton()->text(), c.primary);
        EXPECT_TRUE(editor->primaryButton()->isEnabled());
        p.page->closeEditor();
    }
}
