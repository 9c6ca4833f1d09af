/*
 * Tests the settings value type without touching files. Each enumeration must list its cases in
 * declared order, map them to exact raw strings and give fixed derived values. Fresh settings must
 * report defaults through getters that fall back when nothing is stored, while setters store
 * concrete values. Screen edges, app rules and rule actions must store and compare as expected.
 * Settings equality must check every field, in order, and tell an absent optional from a present
 * one.
 */
#include "Core/Settings/LatSettings.h"
#include "test_settings_fixture.h"

#include <QSet>

using S = LatSettings;

namespace {

// Checks one enumeration against its expected raw values, in declared order.
template <typename Enum>
void expectCases(const QStringList& rawValues)
{
    // Each case's index in allCases() must equal its int value; for example, ModKey's second entry
    // is ctrlAlt, with int 1 and raw value "ctrlAlt".
    const QList<Enum> all = Enum::allCases();
    ASSERT_EQ(all.size(), rawValues.size());
    QSet<Enum> distinct;
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(int(all[i]), i);
        EXPECT_EQ(all[i].rawValue(), rawValues[i]);
        // The raw value must parse back to the same case, so printing and parsing round-trip.
        EXPECT_EQ(Enum::fromRawValue(rawValues[i]), all[i]);
        // Exactly the raw value: other letter cases and padding are no case.
        EXPECT_FALSE(Enum::fromRawValue(rawValues[i].toUpper()).has_value()) << rawValues[i].toStdString();
        // A trailing space must also fail, so parsing neither trims nor pads.
        EXPECT_FALSE(Enum::fromRawValue(rawValues[i] + " ").has_value());
        distinct.insert(all[i]);
    }
    // The QSet drops equal cases, so matching sizes show that no two listed cases compare equal.
    EXPECT_EQ(distinct.size(), all.size());
    // An empty string must map to no case rather than to a default one.
    EXPECT_FALSE(Enum::fromRawValue(QString()).has_value());
}

} // namespace

TEST(LatSettingsModel, EnumerationsAndTheirRawValues)
{
    expectCases<S::ModKey>({"alt", "ctrlAlt", "cmdAlt"});
    expectCases<S::PaddingPreset>({"none", "comfy", "spacious"});
    expectCases<S::AnimationSpeed>({"off", "smooth", "snappy"});
    expectCases<S::SwipeDirection>({"Natural", "Reversed"});
    expectCases<S::LayoutMode>({"columns", "canvas"});
    expectCases<S::ActiveHighlight>({"none", "border", "glow"});
    expectCases<S::HighlightColor>({"accent", "blue", "purple", "pink", "orange", "green", "graphite"});
    expectCases<S::AppearanceMode>({"system", "light", "dark"});
    // The swipe direction's raw values differ from its case names.
    EXPECT_FALSE(S::SwipeDirection::fromRawValue("natural").has_value());
}

TEST(LatSettingsModel, DerivedValuesOfTheEnumerations)
{
    // Each row pairs a modifier key with the string it gives the engine and the symbol it shows.
    // The symbols are UTF-8 escapes, converted with fromUtf8 before comparing.
    const struct
    {
        S::ModKey key;
        const char* engine;
        const char* symbol;
    } modKeys[] = {
        {S::ModKey::alt, "alt", "\u2325"},
        {S::ModKey::ctrlAlt, "ctrl + alt", "\u2303\u2325"},
        {S::ModKey::cmdAlt, "cmd + alt", "\u2318\u2325"},
    };
    for (const auto& row : modKeys) {
        EXPECT_EQ(row.key.engineModifier(), row.engine);
        EXPECT_EQ(row.key.symbol(), QString::fromUtf8(row.symbol));
    }

    // Padding presets map to fixed point sizes, none being zero.
    EXPECT_EQ(S::PaddingPreset(S::PaddingPreset::none).points(), 0);
    EXPECT_EQ(S::PaddingPreset(S::PaddingPreset::comfy).points(), 8);
    EXPECT_EQ(S::PaddingPreset(S::PaddingPreset::spacious).points(), 16);

    // Off gives no engine value at all, not a zero speed.
    EXPECT_EQ(S::AnimationSpeed(S::AnimationSpeed::off).engineValue(), std::nullopt);
    EXPECT_EQ(S::AnimationSpeed(S::AnimationSpeed::smooth).engineValue(), 10.0);
    EXPECT_EQ(S::AnimationSpeed(S::AnimationSpeed::snappy).engineValue(), 18.0);

    // The array is indexed in allCases() order, so both must have seven entries; accent, first,
    // has no fixed hex.
    const std::optional<QString> hexes[]
        = {std::nullopt, "#0A84FF", "#BF5AF2", "#FF375F", "#FF9F0A", "#30D158", "#8E8E93"};
    const auto colors = S::HighlightColor::allCases();
    for (qsizetype i = 0; i < colors.size(); ++i)
        EXPECT_EQ(colors[i].hex(), hexes[i]) << colors[i].rawValue().toStdString();
}

TEST(LatSettingsModel, DefaultsAndDerivedValuesWithTheirFallbacks)
{
    S s;
    EXPECT_EQ(s.presetColumnWidths, (QList<double>{0.5, 0.66, 1.0}));
    EXPECT_EQ(s.padding, S::PaddingPreset::comfy);
    EXPECT_EQ(s.animation, S::AnimationSpeed::smooth);
    EXPECT_EQ(s.modKey, S::ModKey::ctrlAlt);
    EXPECT_EQ(s.scrollModifier, "alt");
    EXPECT_TRUE(s.swipeEnabled && s.virtualWorkspacesEnabled && s.startAtLogin);
    EXPECT_EQ(s.swipeFingers, 4);
    EXPECT_EQ(s.virtualWorkspaceCount, 4);
    // Comparing exactly is sound here because the default and the expected value come from the
    // same literal.
    EXPECT_EQ(s.swipeSensitivity, 0.35);

    // Every derived value of the defaults is its fallback…
    EXPECT_EQ(s.layoutMode(), S::LayoutMode::columns);
    EXPECT_TRUE(s.upDownMovesBetweenRows());
    EXPECT_EQ(s.activeHighlight(), S::ActiveHighlight::none);
    EXPECT_EQ(s.highlightColor(), S::HighlightColor::accent);
    EXPECT_EQ(s.highlightWidth(), 3.0);
    EXPECT_EQ(s.appearance(), S::AppearanceMode::system);
    EXPECT_EQ(s.screenEdges(), ScreenEdges());

    // …and setting one stores a concrete value, even when it equals the fallback.
    s.setLayoutMode(S::LayoutMode::columns);
    s.setUpDownMovesBetweenRows(true);
    s.setActiveHighlight(S::ActiveHighlight::none);
    s.setHighlightColor(S::HighlightColor::accent);
    s.setHighlightWidth(3.0);
    s.setAppearance(S::AppearanceMode::system);
    EXPECT_EQ(s.layout, S::LayoutMode::columns);
    EXPECT_EQ(s.focusVerticalSwitchesWorkspace, true);
    EXPECT_EQ(s.highlight, S::ActiveHighlight::none);
    EXPECT_EQ(s.highlightColorChoice, S::HighlightColor::accent);
    EXPECT_EQ(s.highlightWidthPoints, 3.0);
    EXPECT_EQ(s.appearanceMode, S::AppearanceMode::system);
    // The values now equal the fallbacks, yet the settings differ from fresh ones, so equality
    // tells a stored choice from an absent one.
    EXPECT_NE(s, S());

    // Values other than the fallbacks read back through the getters unchanged.
    s.setUpDownMovesBetweenRows(false);
    EXPECT_FALSE(s.upDownMovesBetweenRows());
    s.setLayoutMode(S::LayoutMode::canvas);
    EXPECT_EQ(s.layoutMode(), S::LayoutMode::canvas);
    s.setHighlightWidth(6.5);
    EXPECT_EQ(s.highlightWidth(), 6.5);
}

TEST(LatSettingsModel, ScreenEdgesAreAbsentForFourZeros)
{
    S s;
    // Four zeros clear the stored insets instead of storing a zero value.
    s.setScreenEdges(ScreenEdges{});
    EXPECT_FALSE(s.screenEdgeInsets.has_value());

    // Any non-zero side stores all four as given, unclamped.
    const ScreenEdges edges[] = {{0, 0, 0, 1}, {-5, 0, 0, 0}, {0, 900, 0, 0}, {10, 20, 30, 40}};
    for (const ScreenEdges& e : edges) {
        s.setScreenEdges(e);
        EXPECT_EQ(s.screenEdgeInsets, e);
        EXPECT_EQ(s.screenEdges(), e);
    }
    s.setScreenEdges(ScreenEdges{});
    // Setting four zeros again clears insets stored earlier, and the getter falls back to zeros.
    EXPECT_FALSE(s.screenEdgeInsets.has_value());
    EXPECT_EQ(s.screenEdges(), ScreenEdges());
    // The setter doesn't enforce this maximum; the fixture uses it as a side value.
    EXPECT_EQ(ScreenEdges::maximum, 400);
}

TEST(LatSettingsModel, RulesActionsAndStacking)
{
    AppRule rule("com.example.app", "Example", RuleAction::width(0.66));
    EXPECT_EQ(rule.id(), "com.example.app");
    EXPECT_FALSE(rule.stack.has_value());
    EXPECT_FALSE(rule.height.has_value());
    // With no stack choice stored, stacks() reports false.
    EXPECT_FALSE(rule.stacks());
    // An explicit false is stored, not turned back into an absent choice.
    rule.setStacks(false);
    EXPECT_EQ(rule.stack, false);
    rule.setStacks(true);
    EXPECT_TRUE(rule.stacks());

    // A default-constructed action is a float action.
    EXPECT_EQ(RuleAction::float_(), RuleAction());
    EXPECT_EQ(RuleAction::width(0.5), RuleAction::width(0.5));
    EXPECT_NE(RuleAction::width(0.5), RuleAction::width(0.66));
    // A zero width is still a width action, so it differs from float.
    EXPECT_NE(RuleAction::width(0.0), RuleAction::float_());
    EXPECT_TRUE(RuleAction::float_().isFloat());
    EXPECT_EQ(RuleAction::float_().widthValue(), std::nullopt);
    EXPECT_EQ(RuleAction::width(0.25).widthValue(), 0.25);
    EXPECT_EQ(RuleAction::width(0.25).kind(), RuleAction::Kind::width);

    // Rules compare all five fields; an explicit false is not an absent choice.
    const AppRule base("a", "A", RuleAction::width(0.5));
    EXPECT_EQ(base, AppRule("a", "A", RuleAction::width(0.5)));
    // Each rule differs from base in one constructor argument, so equality must check every one of
    // them.
    for (const AppRule& other :
         {AppRule("b", "A", RuleAction::width(0.5)), AppRule("a", "B", RuleAction::width(0.5)),
          AppRule("a", "A", RuleAction::float_()), AppRule("a", "A", RuleAction::width(0.5), false),
          AppRule("a", "A", RuleAction::width(0.5), std::nullopt, 0.5)})
        EXPECT_NE(base, other);
}

TEST(LatSettingsModel, EqualityComparesEveryFieldInOrder)
{
    EXPECT_EQ(S(), S());
    EXPECT_EQ(settingsWithEveryFieldChanged(), settingsWithEveryFieldChanged());
    EXPECT_NE(settingsWithEveryFieldChanged(), S());

    S reordered;
    // The defaults become 1.0, 0.66, 0.5, which must differ because the list compares in order.
    std::reverse(reordered.presetColumnWidths.begin(), reordered.presetColumnWidths.end());
    EXPECT_NE(reordered, S());

    S rulesA = settingsWithEveryFieldChanged();
    S rulesB = rulesA;
    // Swapping the first two rules keeps the same set but changes the order.
    std::swap(rulesB.appRules[0], rulesB.appRules[1]);
    EXPECT_NE(rulesA, rulesB);

    // Numbers compare numerically.
    S zero;
    zero.defaultColumnWidth = 0.0;
    S negativeZero;
    negativeZero.defaultColumnWidth = -0.0;
    // IEEE comparison treats 0.0 and -0.0 as equal, so a bitwise comparison would fail here.
    EXPECT_EQ(zero, negativeZero);

    // An absent optional differs from a present one holding its fallback.
    S withEdges;
    withEdges.screenEdgeInsets = ScreenEdges{};
    EXPECT_NE(withEdges, S());

    // Overrides compare as a table: an empty entry is not a missing one, nor no table.
    S empty;
    empty.shortcutOverrides = S::ShortcutOverrides{};
    EXPECT_NE(empty, S());
    S off;
    off.shortcutOverrides = S::ShortcutOverrides{{"retile", {}}};
    EXPECT_NE(off, empty);
    S on = off;
    (*on.shortcutOverrides)["retile"] = {LatKeyCombo{true, true, false, false, "e"}};
    EXPECT_NE(on, off);
}
