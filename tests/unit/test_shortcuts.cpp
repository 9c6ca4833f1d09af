/*
 * Tests the shortcut catalogue, which is a fixed list of actions in display order, each with its
 * keys and a shift flag. From these, and the modifier set chosen in the settings, an action's
 * default key combinations are derived. The overrides table in the settings takes precedence over
 * those defaults when combos resolves the combinations in force. set, turnOff, reset and resetAll
 * edit that table and bring it back to std::nullopt once it empties. Workspace bindings are
 * generated from the workspace count alone and never consult the overrides. Titles, captions and
 * workspace titles are translated by their English source text.
 */
#include "Core/Settings/LatShortcuts.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

using ModKey = LatSettings::ModKey;

namespace {

// Parses engine text into a combination. A text that fails to parse is recorded as a test failure,
// but a default combination is returned so the test keeps running.
LatKeyCombo combo(const char* engineText)
{
    const auto parsed = LatKeyCombo::fromEngine(QString::fromLatin1(engineText));
    EXPECT_TRUE(parsed.has_value()) << engineText;
    return parsed.value_or(LatKeyCombo());
}

// Turns combinations into engine strings so that comparisons print readable text when they fail.
QStringList engineTexts(const QList<LatKeyCombo>& combos)
{
    QStringList texts;
    for (const LatKeyCombo& c : combos)
        texts << c.engineString();
    return texts;
}

} // namespace

TEST(LatShortcuts, CatalogueInDisplayOrder)
{
    struct Row
    {
        const char* id;
        const char* title;
        const char* symbol;
        const char* group;
        // Each key yields its own default combination, in this order.
        QStringList keys;
        // When set, shift is added to the modifier set for every one of this action's keys.
        bool shift;
        bool columnsOnly;
        // Only window_focus_mode and retile carry a caption.
        bool hasCaption;
    };
    const Row rows[] = {
        {"window_focus_west", "Focus left", "arrow.left", "Focus", {"h", "leftarrow"}, false, false, false},
        {"window_focus_east", "Focus right", "arrow.right", "Focus", {"l", "rightarrow"}, false, false, false},
        {"window_focus_north", "Focus up", "arrow.up", "Focus", {"k", "uparrow"}, false, false, false},
        {"window_focus_south", "Focus down", "arrow.down", "Focus", {"j", "downarrow"}, false, false, false},
        {"window_swap_west", "Move left", "arrow.left.square", "Move", {"h", "leftarrow"}, true, false, false},
        {"window_swap_east", "Move right", "arrow.right.square", "Move", {"l", "rightarrow"}, true, false, false},
        {"window_swap_north", "Move up", "arrow.up.square", "Move", {"k", "uparrow"}, true, false, false},
        {"window_swap_south", "Move down", "arrow.down.square", "Move", {"j", "downarrow"}, true, false, false},
        {"window_resize", "Cycle width", "arrow.left.and.right", "Size", {"r"}, false, true, false},
        {"window_shrink",
         "Shrink width",
         "arrow.right.and.line.vertical.and.arrow.left",
         "Size",
         {"r"},
         true,
         true,
         false},
        {"window_center", "Center window", "align.horizontal.center", "Size", {"c"}, false, true, false},
        {"window_fullwidth", "Full width", "arrow.up.left.and.arrow.down.right", "Size", {"f"}, false, true, false},
        {"window_focus_mode", "Full view", "viewfinder", "Size", {"z"}, false, false, true},
        {"window_manage", "Float / tile", "macwindow.on.rectangle", "Windows", {"t"}, false, false, false},
        {"window_tabbeddisplay", "Show column as tabs", "menubar.rectangle", "Windows", {"t"}, true, true, false},
        {"window_nextdisplay", "Send to other display", "display.2", "Windows", {"n"}, false, false, false},
        {"retile", "Snap back", "arrow.triangle.2.circlepath", "Windows", {"e"}, false, false, true},
        {"window_stack_west", "Stack left", "arrow.left.to.line", "Stacks", {"leftbracket"}, false, true, false},
        {"window_stack_east", "Stack right", "arrow.right.to.line", "Stacks", {"rightbracket"}, false, true, false},
        {"window_unstack_west",
         "Pop out left",
         "rectangle.lefthalf.inset.filled",
         "Stacks",
         {"leftbracket"},
         true,
         true,
         false},
        {"window_unstack_east",
         "Pop out right",
         "rectangle.righthalf.inset.filled",
         "Stacks",
         {"rightbracket"},
         true,
         true,
         false},
    };
    const auto& actions = LatShortcuts::actions();
    ASSERT_EQ(actions.size(), 21);
    EXPECT_EQ(LatShortcuts::groups(), (QStringList{"Focus", "Move", "Size", "Windows", "Stacks"}));
    // The bound of 21 is safe only because the ASSERT above stops the test when the catalogue has
    // a different size.
    for (int i = 0; i < 21; ++i) {
        const LatShortcutAction& a = actions[i];
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(a.id, rows[i].id);
        EXPECT_EQ(a.title, rows[i].title);
        EXPECT_EQ(a.symbol, rows[i].symbol);
        EXPECT_EQ(a.group, rows[i].group);
        EXPECT_EQ(a.keys, rows[i].keys);
        EXPECT_EQ(a.shift, rows[i].shift);
        EXPECT_EQ(a.columnsOnly, rows[i].columnsOnly);
        EXPECT_EQ(a.caption.has_value(), rows[i].hasCaption);
        // Looking up an action by id must return the very entry found at this position.
        EXPECT_EQ(LatShortcuts::action(a.id), a);
        // Groups come in display order, each as one run.
        EXPECT_GE(LatShortcuts::groups().indexOf(a.group),
                  i == 0 ? 0 : LatShortcuts::groups().indexOf(actions[i - 1].group));
    }
    // Indices 12 and 16 are window_focus_mode and retile, the two rows that have captions.
    EXPECT_EQ(actions[12].caption,
              "Blow the focused window up to the whole screen. Same keys again and it slides back into the row.");
    EXPECT_EQ(actions[16].caption, "Pull any window that wandered off back into the row on this display.");
    // Workspace ids and the empty id are not part of the catalogue.
    EXPECT_FALSE(LatShortcuts::action("window_virtualnum_1").has_value());
    EXPECT_FALSE(LatShortcuts::action("").has_value());
}

// A default combination is built from the modifier text ("alt", "ctrl + alt" or "cmd + alt"), then
// " + shift" for shifted actions, then " - " and the key. There is one combination per key, so
// window_swap_west under alt gives "alt + shift - h" and then "alt + shift - leftarrow".
TEST(LatShortcuts, DefaultsFollowTheModifierSet)
{
    const auto focusLeft = *LatShortcuts::action("window_focus_west");
    const auto moveLeft = *LatShortcuts::action("window_swap_west");
    const auto popOut = *LatShortcuts::action("window_unstack_east");
    const struct
    {
        ModKey modKey;
        QStringList focusLeft;
        QStringList moveLeft;
        QStringList popOut;
    } rows[] = {
        {ModKey::alt,
         {"alt - h", "alt - leftarrow"},
         {"alt + shift - h", "alt + shift - leftarrow"},
         {"alt + shift - rightbracket"}},
        {ModKey::ctrlAlt,
         {"ctrl + alt - h", "ctrl + alt - leftarrow"},
         {"ctrl + alt + shift - h", "ctrl + alt + shift - leftarrow"},
         {"ctrl + alt + shift - rightbracket"}},
        {ModKey::cmdAlt,
         {"cmd + alt - h", "cmd + alt - leftarrow"},
         {"cmd + alt + shift - h", "cmd + alt + shift - leftarrow"},
         {"cmd + alt + shift - rightbracket"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.modKey.rawValue().toStdString());
        EXPECT_EQ(engineTexts(focusLeft.defaultCombos(row.modKey)), row.focusLeft);
        EXPECT_EQ(engineTexts(moveLeft.defaultCombos(row.modKey)), row.moveLeft);
        EXPECT_EQ(engineTexts(popOut.defaultCombos(row.modKey)), row.popOut);

        // Without overrides every action's combinations are its defaults.
        LatSettings settings;
        settings.modKey = row.modKey;
        for (const LatShortcutAction& action : LatShortcuts::actions()) {
            EXPECT_EQ(LatShortcuts::combos(action, settings), action.defaultCombos(row.modKey));
            EXPECT_FALSE(LatShortcuts::isCustomized(action.id, settings));
        }
    }
}

// The rows pin these rules. Setting a list equal to the current defaults, in the same order,
// removes the entry. A reordered list or a subset of the defaults stays as an override. An empty
// list switches the action off. set ignores ids outside the catalogue, but turnOff stores them.
// Emptying the table turns it back into std::nullopt.
TEST(LatShortcuts, OverrideOperations)
{
    // The comparison uses ctrl + alt defaults because a fresh LatSettings uses that modifier set,
    // as WorkspaceBindings also shows.
    const QList<LatKeyCombo> focusLeftDefaults = {combo("ctrl + alt - h"), combo("ctrl + alt - leftarrow")};
    const QList<LatKeyCombo> custom = {combo("cmd + shift - y")};
    using Overrides = std::optional<LatSettings::ShortcutOverrides>;
    using Op = std::function<void(LatSettings&)>;
    struct Row
    {
        const char* what;
        Overrides before;
        Op op;
        Overrides after;
    };
    const LatSettings::ShortcutOverrides one{{"window_focus_west", custom}};
    // An action stored with an empty list, like retile here, is switched off rather than reset.
    const LatSettings::ShortcutOverrides two{{"window_focus_west", custom}, {"retile", {}}};
    const Row rows[] = {
        {"set a custom list", std::nullopt, [&](LatSettings& s) { LatShortcuts::set(custom, "window_focus_west", s); },
         one},
        {"set replaces an entry", LatSettings::ShortcutOverrides{{"window_focus_west", {}}},
         [&](LatSettings& s) { LatShortcuts::set(custom, "window_focus_west", s); }, one},
        {"set the defaults removes the only entry", one,
         [&](LatSettings& s) { LatShortcuts::set(focusLeftDefaults, "window_focus_west", s); }, std::nullopt},
        {"set the defaults keeps the others", two,
         [&](LatSettings& s) { LatShortcuts::set(focusLeftDefaults, "window_focus_west", s); },
         LatSettings::ShortcutOverrides{{"retile", {}}}},
        {"set the defaults in another order", std::nullopt,
         [&](LatSettings& s) {
             LatShortcuts::set({focusLeftDefaults[1], focusLeftDefaults[0]}, "window_focus_west", s);
         },
         LatSettings::ShortcutOverrides{{"window_focus_west", {focusLeftDefaults[1], focusLeftDefaults[0]}}}},
        {"set a part of the defaults", std::nullopt,
         [&](LatSettings& s) { LatShortcuts::set({focusLeftDefaults[0]}, "window_focus_west", s); },
         LatSettings::ShortcutOverrides{{"window_focus_west", {focusLeftDefaults[0]}}}},
        {"set an empty list switches off", std::nullopt, [&](LatSettings& s) { LatShortcuts::set({}, "retile", s); },
         LatSettings::ShortcutOverrides{{"retile", {}}}},
        {"set outside the catalogue", one, [&](LatSettings& s) { LatShortcuts::set(custom, "window_virtualnum_1", s); },
         one},
        {"set the defaults of nothing customised", std::nullopt,
         [&](LatSettings& s) { LatShortcuts::set(focusLeftDefaults, "window_focus_west", s); }, std::nullopt},
        {"turn off creates the table", std::nullopt, [](LatSettings& s) { LatShortcuts::turnOff("retile", s); },
         LatSettings::ShortcutOverrides{{"retile", {}}}},
        {"turn off outside the catalogue", one, [](LatSettings& s) { LatShortcuts::turnOff("not_an_action", s); },
         LatSettings::ShortcutOverrides{{"window_focus_west", custom}, {"not_an_action", {}}}},
        {"reset one of two", two, [](LatSettings& s) { LatShortcuts::reset("retile", s); }, one},
        {"reset the last", one, [](LatSettings& s) { LatShortcuts::reset("window_focus_west", s); }, std::nullopt},
        {"reset without an entry", one, [](LatSettings& s) { LatShortcuts::reset("retile", s); }, one},
        {"reset without a table", std::nullopt, [](LatSettings& s) { LatShortcuts::reset("retile", s); }, std::nullopt},
        {"reset all", two, [](LatSettings& s) { LatShortcuts::resetAll(s); }, std::nullopt},
    };
    for (const Row& row : rows) {
        // Every row starts from fresh settings with only the overrides replaced, so earlier rows
        // cannot leak into later ones.
        LatSettings settings;
        settings.shortcutOverrides = row.before;
        row.op(settings);
        EXPECT_EQ(settings.shortcutOverrides, row.after) << row.what;
    }
}

TEST(LatShortcuts, OverridesDecideTheCombinationsInForce)
{
    LatSettings settings;
    const auto focusLeft = *LatShortcuts::action("window_focus_west");
    const auto retile = *LatShortcuts::action("retile");

    // Turning an action off makes combos return an empty list and counts as a customisation of
    // that action alone.
    LatShortcuts::turnOff("retile", settings);
    EXPECT_EQ(LatShortcuts::combos(retile, settings), QList<LatKeyCombo>());
    EXPECT_TRUE(LatShortcuts::isCustomized("retile", settings));
    EXPECT_FALSE(LatShortcuts::isCustomized("window_focus_west", settings));

    LatShortcuts::set({combo("ctrl + alt - y")}, "window_focus_west", settings);
    // The override was judged against the modifier set of its day; switching the set later
    // leaves it alone while the other actions follow the new set.
    settings.modKey = ModKey::cmdAlt;
    EXPECT_EQ(engineTexts(LatShortcuts::combos(focusLeft, settings)), QStringList{"ctrl + alt - y"});
    EXPECT_EQ(engineTexts(LatShortcuts::combos(*LatShortcuts::action("window_focus_east"), settings)),
              (QStringList{"cmd + alt - l", "cmd + alt - rightarrow"}));

    // Setting the old defaults under the new set is a real override.
    LatShortcuts::set(focusLeft.defaultCombos(ModKey::ctrlAlt), "window_focus_west", settings);
    EXPECT_TRUE(LatShortcuts::isCustomized("window_focus_west", settings));
}

// Each workspace gets two bindings, go (window_virtualnum_N, modifier - N) and then move
// (window_virtualmovenum_N, modifier + shift - N). The count is capped at nine, so 12 gives 18
// bindings. Zero or negative counts, or workspaces switched off, give none.
TEST(LatShortcuts, WorkspaceBindings)
{
    const auto texts = [](const LatSettings& s) {
        QStringList out;
        for (const auto& b : LatShortcuts::workspaceBindings(s))
            out << b.id + " " + b.title + " " + b.combo.engineString();
        return out;
    };
    LatSettings settings;
    settings.virtualWorkspaceCount = 2;
    EXPECT_EQ(texts(settings), (QStringList{
                                   "window_virtualnum_1 Go to workspace 1 ctrl + alt - 1",
                                   "window_virtualmovenum_1 Move to workspace 1 ctrl + alt + shift - 1",
                                   "window_virtualnum_2 Go to workspace 2 ctrl + alt - 2",
                                   "window_virtualmovenum_2 Move to workspace 2 ctrl + alt + shift - 2",
                               }));
    settings.modKey = ModKey::alt;
    EXPECT_EQ(texts(settings)[1], "window_virtualmovenum_1 Move to workspace 1 alt + shift - 1");
    settings.modKey = ModKey::cmdAlt;
    EXPECT_EQ(texts(settings)[0], "window_virtualnum_1 Go to workspace 1 cmd + alt - 1");

    const struct
    {
        bool enabled;
        qint64 count;
        qsizetype bindings;
    } counts[] = {{true, 5, 10}, {true, 9, 18}, {true, 12, 18}, {true, 1, 2},
                  {true, 0, 0},  {true, -3, 0}, {false, 4, 0},  {false, 12, 0}};
    // These rows also show that a fresh LatSettings has workspaces enabled and at least two of
    // them, since the first check returned four bindings.
    for (const auto& row : counts) {
        settings.virtualWorkspacesEnabled = row.enabled;
        settings.virtualWorkspaceCount = row.count;
        EXPECT_EQ(LatShortcuts::workspaceBindings(settings).size(), row.bindings) << row.enabled << " " << row.count;
    }
    settings.virtualWorkspacesEnabled = true;
    // The count is still 12 from the last row, so after the cap the final binding is workspace 9's
    // move.
    EXPECT_EQ(LatShortcuts::workspaceBindings(settings).back().id, "window_virtualmovenum_9");

    // Overrides never reach the workspace bindings.
    const auto before = LatShortcuts::workspaceBindings(settings);
    // This override reuses a workspace combination and the turnOff names a workspace id, yet
    // neither changes the generated bindings.
    LatShortcuts::set({combo("cmd + alt - 1")}, "window_focus_west", settings);
    LatShortcuts::turnOff("window_virtualnum_1", settings);
    EXPECT_EQ(LatShortcuts::workspaceBindings(settings), before);
}

// Last in this file: it builds the catalogue under a translation, which lasts for the process.
TEST(LatShortcuts, TitlesAndCaptionsAreLookedUpByTheirEnglishText)
{
    // Answers only for the LatShortcuts context and returns an empty string for unknown sources,
    // so their English text stays. isEmpty reports false because this translator loads no file.
    class German : public QTranslator
    {
    public:
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            if (QByteArray(context) != "LatShortcuts")
                return {};
            const QHash<QByteArray, QString> words{
                {"Focus left", "Fokus links"},
                {"Pull any window that wandered off back into the row on this display.", "Zurück in die Reihe."},
                {"Go to workspace %lld", "Arbeitsbereich %lld zeigen"},
            };
            return words.value(source);
        }
        bool isEmpty() const override { return false; }
    } german;
    QCoreApplication::installTranslator(&german);

    EXPECT_EQ(LatShortcuts::action("window_focus_west")->title, "Fokus links");
    EXPECT_EQ(LatShortcuts::action("retile")->caption, "Zurück in die Reihe.");
    EXPECT_EQ(LatShortcuts::action("retile")->title, "Snap back"); // no translation: the English text
    LatSettings settings;
    // Index 2 is workspace 2's go binding. Its title is looked up by the "%lld" source text and
    // the number filled in afterwards, while index 3's move title has no entry and stays in
    // English.
    EXPECT_EQ(LatShortcuts::workspaceBindings(settings)[2].title, "Arbeitsbereich 2 zeigen");
    EXPECT_EQ(LatShortcuts::workspaceBindings(settings)[3].title, "Move to workspace 2");
    // Groups and identifiers are never translated.
    EXPECT_EQ(LatShortcuts::action("window_focus_west")->group, "Focus");

    // The translator is a local object, so it must be removed before it is destroyed at the end of
    // the test.
    QCoreApplication::removeTranslator(&german);
}
