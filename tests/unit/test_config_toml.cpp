// Every configuration the settings can produce must be valid TOML that says what the settings
// say: seeded random settings, strings full of quotes, escapes, brackets and non-ASCII text,
// read back with a real TOML parser.
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Settings/LatShortcuts.h"
#include "test_config_fixture.h"
#include "test_config_ranges.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <toml++/toml.h>
#include <vector>

namespace {

class RandomSettings
{
public:
    // Every value comes from this one mt19937, so a seed always yields the same sequence of
    // settings; adding, removing or reordering any draw in next() changes every value drawn after
    // it, and so changes what a given round tests.
    explicit RandomSettings(unsigned seed) : m_random(seed) {}

    LatSettings next()
    {
        LatSettings s;
        s.focusFollowsMouse = coin();
        s.mouseFollowsFocus = coin();
        // Optional fields are left unset half the time, so the generator sees both absent and
        // present values; the inner coin() is drawn only once the outer one chose to set the
        // field.
        if (coin())
            s.focusVerticalSwitchesWorkspace = coin();
        if (coin())
            s.layout = pick(LatSettings::LayoutMode::allCases());
        // Cleared first so the list holds only drawn values; between(0, 6) can return 0, which
        // leaves an empty width list.
        s.presetColumnWidths.clear();
        for (int i = between(0, 6); i > 0; --i)
            s.presetColumnWidths.append(number());
        s.defaultColumnWidth = number();
        s.autoCenter = coin();
        s.padding = pick(LatSettings::PaddingPreset::allCases());
        s.animation = pick(LatSettings::AnimationSpeed::allCases());
        s.swipeEnabled = coin();
        // Negative and zero finger counts are drawn here, and the test still expects
        // configRanges::problems to report nothing for the rendered file.
        s.swipeFingers = between(-5, 12);
        s.swipeDirection = pick(LatSettings::SwipeDirection::allCases());
        s.swipeSensitivity = number();
        // text() can return an empty string, which is why the later modifier check runs only for a
        // non-empty modifier.
        s.scrollModifier = coin() ? text() : QStringLiteral("alt");
        s.virtualWorkspacesEnabled = coin();
        s.virtualWorkspaceCount = between(-3, 15);
        s.createWorkspacesAutomatically = coin();
        s.dimInactiveWindows = coin();
        if (coin())
            s.highlight = pick(LatSettings::ActiveHighlight::allCases());
        if (coin())
            s.highlightColorChoice = pick(LatSettings::HighlightColor::allCases());
        if (coin())
            s.highlightWidthPoints = number();
        // Each of the four edges is drawn separately, from -900 to 900 inclusive.
        if (coin())
            s.screenEdgeInsets
                = ScreenEdges{between(-900, 900), between(-900, 900), between(-900, 900), between(-900, 900)};
        s.modKey = pick(LatSettings::ModKey::allCases());
        if (coin()) {
            LatSettings::ShortcutOverrides overrides;
            // Actions are drawn with pick, so one action id can come up more than once in a round;
            // each combo list can be empty, since between(0, 3) may return 0.
            for (int i = between(0, 6); i > 0; --i) {
                QList<LatKeyCombo> combos;
                for (int j = between(0, 3); j > 0; --j)
                    combos.append(LatKeyCombo{coin(), coin(), coin(), coin(), text()});
                overrides.insert(pick(LatShortcuts::actions()).id, combos);
            }
            s.shortcutOverrides = overrides;
        }
        QStringList ids;
        for (int i = between(0, 7); i > 0; --i) {
            // Some identifiers repeat, some differ only in case, some are empty.
            const QString id = !ids.isEmpty() && coin() ? pick(ids).toUpper() : text();
            ids.append(id);
            // Each rule gets either a float action or a width from number(), which may be
            // negative, tiny or around 1e12.
            AppRule rule(id, text(), coin() ? RuleAction::float_() : RuleAction::width(number()));
            if (coin())
                rule.stack = coin();
            if (coin())
                rule.height = number();
            s.appRules.append(rule);
        }
        return s;
    }

    // Public because the test body also draws the pause flag from this generator, right after
    // next().
    bool coin() { return std::uniform_int_distribution<int>(0, 1)(m_random) == 1; }

private:
    // Both bounds are inclusive, as with std::uniform_int_distribution; for example, between(0, 1)
    // returns 0 or 1.
    qint64 between(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(m_random); }

    template <typename T>
    T pick(const QList<T>& from)
    {
        // Drawing an index from 0 to size - 1 inclusive gives every element the same chance.
        return from[qsizetype(between(0, from.size() - 1))];
    }

    double number()
    {
        // Each of the four ranges is equally likely: a unit fraction, a small signed value, a
        // value near zero, or one of magnitude up to 1e12. For example, case 3 might give -3.2e11,
        // which as a column width must clamp to 0.1 and still be written as a literal the parser
        // takes.
        switch (between(0, 3)) {
        case 0: return std::uniform_real_distribution<double>(0, 1)(m_random);
        case 1: return std::uniform_real_distribution<double>(-10, 10)(m_random);
        case 2: return std::uniform_real_distribution<double>(-1e-5, 1e-5)(m_random);
        default: return std::uniform_real_distribution<double>(-1e12, 1e12)(m_random);
        }
    }

    QString text()
    {
        static const QStringList pieces{
            "a",
            "Z",
            "0",
            "_",
            "-",
            ".",
            " ",
            "\"",
            "\\",
            "\n",
            "\r",
            "\t",
            "[",
            "]",
            "=",
            "#",
            ",",
            "'",
            "\"\"\"",
            "\\u0041",
            QString(QChar(0)),
            QString(QChar(1)),
            QString(QChar(0x1F)),
            QString(QChar(0x7F)),
            QString(QChar(0x85)),
            "é",
            "日本",
            "🙂",
            QString(QChar(0x2028)),
            QString(QChar(0xFEFF)),
            QString(QChar(0xFFFD)),
            "\n[bindings]\nx = \"",
            "com.example.App",
        };
        QString result;
        // Zero to eight pieces are joined, so the result may be empty, and quote or bracket pieces
        // may land next to each other.
        for (int i = int(between(0, 8)); i > 0; --i)
            result += pick(pieces);
        return result;
    }

    // Shared by coin(), between(), pick(), number() and text(); the order of their calls fixes
    // every value.
    std::mt19937 m_random;
};

// Strings are compared as UTF-8 bytes: converting back to QString would drop a leading
// byte-order mark.
template <typename View>
std::string string(const View& node)
{
    // value_or turns a missing or non-string node into a placeholder, so the comparison fails with
    // a readable value instead of throwing.
    return node.template value<std::string>().value_or("<not a string>");
}

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// The number as the configuration writes it, read back the way any parser reads it.
double written(double value) { return LatConfigGenerator::float_(value).toDouble(); }

} // namespace

TEST(ConfigToml, RandomSettingsRenderValidTomlThatReadsBackAsTheSettings)
{
    // A fixed seed over 400 rounds keeps every failure reproducible from its round number.
    RandomSettings random(20240611);
    for (int round = 0; round < 400; ++round) {
        const LatSettings s = random.next();
        const bool paused = random.coin();
        const QString text = LatConfigGenerator::toml(s, LatConfigWriter::inputs(paused));
        const std::string bytes = utf8(text);
        // Every failure in this round is reported with the round number and the whole rendered
        // text.
        SCOPED_TRACE("round " + std::to_string(round) + ":\n" + bytes);

        toml::table doc;
        try {
            // toml::parse throws toml::parse_error on invalid input; FAIL() returns from the test,
            // so no lookups run on an empty table.
            doc = toml::parse(bytes);
        } catch (const toml::parse_error& error) {
            FAIL() << error.description() << " at line " << error.source().begin.line;
        }

        // Only the engine's own tables, whatever the strings held.
        for (auto&& [key, node] : doc) {
            // A string holding a table header, such as the bindings piece, would add a top-level
            // name here if it were written without escaping.
            const std::string_view name = key.str();
            EXPECT_TRUE(name == "options" || name == "padding" || name == "swipe" || name == "decorations"
                        || name == "bindings" || name == "windows")
                << name;
        }

        const auto options = doc["options"];
        EXPECT_EQ(options["focus_follows_mouse"].value<bool>(), s.focusFollowsMouse);
        const toml::array* widths = options["preset_column_widths"].as_array();
        ASSERT_NE(widths, nullptr);
        ASSERT_EQ(widths->size(), size_t(s.presetColumnWidths.size()));
        for (size_t i = 0; i < widths->size(); ++i)
            EXPECT_EQ((*widths)[i].value<double>(), written(std::clamp(s.presetColumnWidths[qsizetype(i)], 0.1, 1.0)));
        // An empty vector means configRanges::problems found nothing to report anywhere in the
        // document.
        EXPECT_EQ(configRanges::problems(doc), std::vector<std::string>());
        EXPECT_TRUE(doc["swipe"]["sensitivity"].is_floating_point());
        if (!s.scrollModifier.isEmpty()) {
            EXPECT_EQ(string(doc["swipe"]["scroll"]["modifier"]), utf8(s.scrollModifier));
        }

        // Every binding, with its key texts, exactly once; none while paused.
        const toml::table* bindings = doc["bindings"].as_table();
        ASSERT_NE(bindings, nullptr);
        const QList<LatConfigGenerator::Binding> expected
            = paused ? QList<LatConfigGenerator::Binding>() : LatConfigGenerator::bindings(s);
        EXPECT_EQ(bindings->size(), size_t(expected.size()));
        for (const auto& binding : expected) {
            // A binding missing from the file gives an empty view, so it shows up as the
            // placeholder text rather than crashing.
            const auto node = (*bindings)[binding.id.toStdString()];
            std::vector<std::string> texts;
            // A binding with several key texts is read as an array and one with a single text as a
            // string; either way the full ordered list is compared.
            if (const toml::array* list = node.as_array()) {
                for (const toml::node& item : *list)
                    texts.push_back(item.value<std::string>().value_or("<not a string>"));
            } else {
                texts.push_back(string(node));
            }
            std::vector<std::string> wantedTexts;
            for (const QString& t : binding.texts)
                wantedTexts.push_back(utf8(t));
            EXPECT_EQ(texts, wantedTexts) << binding.id.toStdString();
        }

        // One window table per rule with an identifier, carrying that identifier unchanged.
        std::vector<std::string> wanted;
        for (const AppRule& rule : s.appRules) {
            // Rules with an empty identifier are expected to get no table. Repeated and case-only
            // variants stay in the list, so each such rule needs its own table.
            if (!rule.bundleId.isEmpty())
                wanted.push_back(utf8(rule.bundleId));
        }
        std::vector<std::string> found;
        if (const toml::table* windows = doc["windows"].as_table()) {
            for (auto&& [key, node] : *windows) {
                // Only tables whose key starts with app_ are counted, so a table such as
                // lat_default_width is left out of the comparison.
                if (key.str().substr(0, 4) == "app_")
                    found.push_back(string(toml::node_view<const toml::node>(node)["bundle_id"]));
            }
        }
        // Both lists are sorted because the order of parsed tables need not match the order of the
        // rules.
        std::sort(wanted.begin(), wanted.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, wanted);
    }
}

// A hand-edited settings file can hold any number a double or a 64-bit integer can; the engine
// is only ever given numbers in range, as plain literals its TOML reader takes: never a
// 309-digit one, never nan or inf.
TEST(ConfigToml, ExtremeNumbersRenderInRange)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Each input is paired with the column width it must become. For example, nan gives 0.5, -0.0
    // gives 0.1, 4.9e-324 is clamped up to 0.1 and 1.5 down to 1.0.
    const struct
    {
        double value;
        double width; // what a column width becomes
    } numbers[] = {
        {1e308, 1.0},    {-1e308, 0.1}, {std::numeric_limits<double>::max(), 1.0},
        {0.0, 0.1},      {-0.0, 0.1},   {-0.5, 0.1},
        {4.9e-324, 0.1}, {inf, 1.0},    {-inf, 0.1},
        {nan, 0.5},      {0.75, 0.75},  {1.5, 1.0},
    };
    // Both 64-bit extremes are tried, along with -1, 0 and 1000, for the insets, the workspace
    // count and the finger count.
    const qint64 integers[] = {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), -1, 0, 1000};

    for (const auto& n : numbers) {
        for (const qint64 whole : integers) {
            // Both rings are tried, so the highlight width is rendered with a border and with a
            // glow.
            for (const auto ring : {LatSettings::ActiveHighlight::border, LatSettings::ActiveHighlight::glow}) {
                LatSettings s;
                s.presetColumnWidths = {n.value, n.value};
                s.defaultColumnWidth = n.value;
                s.swipeSensitivity = n.value;
                s.setActiveHighlight(ring);
                s.setHighlightWidth(n.value);
                s.screenEdgeInsets = ScreenEdges{whole, whole, whole, whole};
                s.virtualWorkspaceCount = whole;
                s.swipeFingers = whole;
                s.dimInactiveWindows = true;
                s.padding = LatSettings::PaddingPreset::spacious;
                // The rule's width and height both take the extreme value, so both reach the
                // windows table.
                const AppRule rule(QStringLiteral("org.example.App"), QStringLiteral("App"), RuleAction::width(n.value),
                                   true, n.value);

                // With a width rule, and without one (the default width's table).
                for (const bool withRule : {true, false}) {
                    // Without a rule, the default width is expected in the lat_default_width table
                    // instead of an app table.
                    s.appRules = withRule ? QList<AppRule>{rule} : QList<AppRule>{};
                    const std::string bytes = utf8(LatConfigGenerator::toml(s, LatConfigWriter::inputs(false)));
                    SCOPED_TRACE(bytes);
                    toml::table doc;
                    try {
                        doc = toml::parse(bytes);
                    } catch (const toml::parse_error& error) {
                        FAIL() << error.description() << " at line " << error.source().begin.line;
                    }
                    int seen = 0;
                    EXPECT_EQ(configRanges::problems(doc, &seen), std::vector<std::string>());
                    // seen is filled by configRanges::problems, and it must reach 10, so an empty
                    // result can't come from a document with little in it.
                    EXPECT_GE(seen, 10);

                    // Only the first preset is checked; both entries hold the same value.
                    EXPECT_EQ(doc["options"]["preset_column_widths"][0].value<double>(), n.width);
                    const auto windows = doc["windows"];
                    if (withRule) {
                        EXPECT_EQ(windows["app_org_example_app"]["width"].value<double>(), n.width);
                        // The height is only required to be a float literal, not any given value.
                        EXPECT_TRUE(windows["app_org_example_app"]["height"].is_floating_point());
                    } else {
                        EXPECT_EQ(windows["lat_default_width"]["width"].value<double>(), n.width);
                    }
                }
            }
        }
    }
}
