// What the one declaration of each setting (LatSettingsTable) makes checkable for every setting
// at once: its key carries its value through settings.json, and its range is what engine.toml
// is given at both ends.
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Settings/LatSettingsTable.h"
#include "test_settings_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <toml++/toml.h>

namespace {

// A value other than `value`, of any setting's type.
bool changed(bool value) { return !value; }
qint64 changed(qint64 value) { return value + 3; }
double changed(double value) { return value + 0.125; }
QString changed(const QString& value) { return value + QStringLiteral("x"); }
QList<double> changed(QList<double> values) { return values << 0.25; }
QList<AppRule> changed(QList<AppRule> rules)
{
    return rules << AppRule(QStringLiteral("com.example.a"), QStringLiteral("A"), RuleAction::width(0.75), true, 0.5);
}
ScreenEdges changed(const ScreenEdges&) { return {1, 2, 3, 4}; }
LatSettings::ShortcutOverrides changed(const LatSettings::ShortcutOverrides&)
{
    return {{QStringLiteral("window_focus_west"), {LatKeyCombo{true, false, false, false, QStringLiteral("h")}}}};
}
template <typename Enum>
requires requires { Enum::allCases(); }
Enum changed(Enum value)
{
    const QList<Enum> all = Enum::allCases();
    return all[(all.indexOf(value) + 1) % all.size()];
}
template <typename T>
std::optional<T> changed(const std::optional<T>& value)
{
    return changed(value.value_or(T{}));
}

QJsonObject fileObject(const LatSettings& settings)
{
    return QJsonDocument::fromJson(settings.encode().value_or(QByteArray())).object();
}

std::string name(const char* key) { return key; }

} // namespace

// Each setting changed alone reaches settings.json under its key and reads back as itself; a
// file without the key fails for a required setting (naming the key) and leaves an optional
// one absent.
TEST(LatSettingsTable, EveryDeclaredKeyRoundTripsThroughTheFile)
{
    std::size_t visited = 0;
    LatSettingsTable::forEach([&](const auto& setting) {
        ++visited;
        SCOPED_TRACE(name(setting.key));
        LatSettings settings;
        settings.*setting.member = changed(settings.*setting.member);
        ASSERT_NE(settings, LatSettings());

        QJsonObject object = fileObject(settings);
        ASSERT_TRUE(object.contains(QLatin1String(setting.key)));
        EXPECT_EQ(LatSettings::decode(QJsonDocument(object).toJson()), settings);

        object.remove(QLatin1String(setting.key));
        QString why;
        const auto without = LatSettings::decode(QJsonDocument(object).toJson(), &why);
        if constexpr (std::decay_t<decltype(setting)>::isOptional) {
            EXPECT_EQ(without, LatSettings());
        } else {
            EXPECT_EQ(without, std::nullopt);
            EXPECT_EQ(why, QStringLiteral("\"%1\": missing").arg(QLatin1String(setting.key)));
        }
    });
    EXPECT_EQ(visited, LatSettingsTable::count);
}

namespace {

// Where a ranged setting shows in engine.toml, in settings that write it there: the tests' own
// knowledge of the file, so a range declared without a case here fails below.
struct Place
{
    std::string path;
    // Below the range the line isn't written at all (fewer than two workspaces: none).
    bool lowWritten = true;
};

const std::map<std::string, Place>& places()
{
    static const std::map<std::string, Place> map{
        {"presetColumnWidths", {"options.preset_column_widths[0]"}},
        {"defaultColumnWidth", {"windows.lat_default_width.width"}},
        {"swipeFingers", {"swipe.gesture.fingers_count"}},
        {"swipeSensitivity", {"swipe.sensitivity"}},
        {"virtualWorkspaceCount", {"options.default_workspaces", false}},
        {"highlightWidthPoints", {"decorations.active.border.width"}},
        {"screenEdgeInsets", {"padding.top"}},
    };
    return map;
}

// The setting's value set to `value` (every edge, the one preset).
void assign(double& member, double value) { member = value; }
void assign(std::optional<double>& member, double value) { member = value; }
void assign(QList<double>& member, double value) { member = {value}; }
void assign(qint64& member, double value) { member = qint64(value); }
void assign(std::optional<ScreenEdges>& member, double value)
{
    const auto v = qint64(value);
    member = ScreenEdges{v, v, v, v};
}

std::optional<double> rendered(const LatSettings& settings, const std::string& path)
{
    const toml::table doc
        = toml::parse(LatConfigGenerator::toml(settings, LatConfigWriter::inputs(false)).toUtf8().toStdString());
    return doc.at_path(path).value<double>();
}

} // namespace

// Far below, far above and (for a fraction) NaN: engine.toml holds the declared range's ends
// and its fallback, whatever settings.json holds.
TEST(LatSettingsTable, EveryRangeHoldsAtBothEndsInTheEngineFile)
{
    LatSettings base;
    base.padding = LatSettings::PaddingPreset::none; // edges without the gap added
    base.setActiveHighlight(LatSettings::ActiveHighlight::border);
    std::size_t ranged = 0;
    LatSettingsTable::forEach([&](const auto& setting) {
        using Range = std::decay_t<decltype(setting.range)>;
        if constexpr (!std::is_same_v<Range, LatSettingsTable::Unclamped>) {
            ++ranged;
            SCOPED_TRACE(name(setting.key));
            const auto place = places().find(setting.key);
            ASSERT_NE(place, places().end()) << "no case for a ranged setting";
            const auto at = [&](double value) {
                LatSettings settings = base;
                assign(settings.*setting.member, value);
                return rendered(settings, place->second.path);
            };
            const double low = double(setting.range.low);
            const double high = double(setting.range.high);
            if (place->second.lowWritten) {
                EXPECT_EQ(at(low - 1e9), low);
            } else {
                EXPECT_EQ(at(low - 1e9), std::nullopt);
            }
            EXPECT_EQ(at(high + 1e9), high);
            if constexpr (std::is_same_v<Range, LatSettingsTable::NumberRange>) {
                EXPECT_EQ(at(std::numeric_limits<double>::quiet_NaN()), setting.range.fallback);
            }
        }
    });
    EXPECT_EQ(ranged, places().size());
}
