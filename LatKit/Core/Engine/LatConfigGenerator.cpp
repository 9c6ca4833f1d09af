#include "Core/Engine/LatConfigGenerator.h"

#include "Core/Settings/LatSettingsTable.h"
#include "Core/Settings/LatShortcuts.h"

#include <QColor>
#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// ---- Rendering helpers ------------------------------------------------------------------
// The text is built as UTF-8 in one std::string, appending in place: values are written
// straight into it, never through a temporary string of their own.

using Text = std::string;

std::string_view boolText(bool value) { return value ? std::string_view("true") : std::string_view("false"); }

// Fixed-point with four decimals, trailing zeros removed but one decimal kept. std::to_chars
// never looks at the locale (printf's "%.4f" would write "0,5" under a decimal-comma locale,
// which Qt sets for the process). The largest double has 309 digits before the point.
void appendNumber(Text& text, double value)
{
    if (!std::isfinite(value)) {
        text += "0.0";
        return;
    }
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    std::size_t length = std::size_t(result.ptr - buffer);
    while (buffer[length - 1] == '0')
        --length;
    if (buffer[length - 1] == '.')
        ++length; // keep one zero
    text.append(buffer, length);
}

void appendInteger(Text& text, qint64 value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, std::size_t(result.ptr - buffer));
}

void appendUtf8(Text& text, char32_t scalar)
{
    if (scalar < 0x80) {
        text += char(scalar);
    } else if (scalar < 0x800) {
        text += char(0xC0 | (scalar >> 6));
        text += char(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        text += char(0xE0 | (scalar >> 12));
        text += char(0x80 | ((scalar >> 6) & 0x3F));
        text += char(0x80 | (scalar & 0x3F));
    } else {
        text += char(0xF0 | (scalar >> 18));
        text += char(0x80 | ((scalar >> 12) & 0x3F));
        text += char(0x80 | ((scalar >> 6) & 0x3F));
        text += char(0x80 | (scalar & 0x3F));
    }
}

// Printable ASCII other than the quote and the backslash: written as it is.
constexpr bool isPlainAscii(char16_t c) { return c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\'; }

// Copies value[from, to), all plain ASCII, in one step.
void appendAsciiRun(Text& text, QStringView value, qsizetype from, qsizetype to)
{
    const std::size_t at = text.size();
    text.resize(at + std::size_t(to - from));
    char* out = text.data() + at;
    for (qsizetype i = from; i < to; ++i)
        *out++ = char(value[i].unicode());
}

// The inside of a TOML basic string: quotes, backslashes and control characters escaped,
// every other Unicode scalar as itself.
void appendEscaped(Text& text, QStringView value)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    const qsizetype size = value.size();
    qsizetype i = 0;
    while (i < size) {
        qsizetype run = i;
        while (run < size && isPlainAscii(value[run].unicode()))
            ++run;
        appendAsciiRun(text, value, i, run);
        if (run == size)
            break;
        i = run;
        const char16_t c = value[i].unicode();
        switch (c) {
        case u'\t': text += "\\t"; break;
        case u'\n': text += "\\n"; break;
        case u'\r': text += "\\r"; break;
        case u'"': text += "\\\""; break;
        case u'\\': text += "\\\\"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                text += "\\u00";
                text += hexDigits[c >> 4];
                text += hexDigits[c & 0xF];
            } else if (!QChar::isSurrogate(c)) {
                appendUtf8(text, c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(value[i + 1].unicode())) {
                appendUtf8(text, QChar::surrogateToUcs4(c, value[i + 1].unicode()));
                ++i;
            } else {
                // Half a pair has no UTF-8 form; the file must stay valid UTF-8.
                appendUtf8(text, QChar::ReplacementCharacter);
            }
        }
        ++i;
    }
}

void appendQuoted(Text& text, QStringView value)
{
    text += '"';
    appendEscaped(text, value);
    text += '"';
}

// A key combination's engine text (as LatKeyCombo::engineString() gives it) as a string. The
// key may come from the settings file and is escaped like every other string.
void appendQuotedCombo(Text& text, const LatKeyCombo& combo)
{
    text += '"';
    const struct
    {
        bool set;
        std::string_view name;
    } modifiers[] = {{combo.ctrl, "ctrl"}, {combo.cmd, "cmd"}, {combo.alt, "alt"}, {combo.shift, "shift"}};
    bool any = false;
    for (const auto& modifier : modifiers) {
        if (!modifier.set)
            continue;
        if (any)
            text += " + ";
        text += modifier.name;
        any = true;
    }
    if (any)
        text += " - ";
    appendEscaped(text, combo.key);
    text += '"';
}

// `key = value` lines; `key` includes the " = ".
void keyLine(Text& text, std::string_view key, std::string_view value)
{
    text += key;
    text += value;
    text += '\n';
}

void integerLine(Text& text, std::string_view key, qint64 value)
{
    text += key;
    appendInteger(text, value);
    text += '\n';
}

void numberLine(Text& text, std::string_view key, double value)
{
    text += key;
    appendNumber(text, value);
    text += '\n';
}

void stringLine(Text& text, std::string_view key, QStringView value)
{
    text += key;
    appendQuoted(text, value);
    text += '\n';
}

void paddingLines(Text& text, qint64 h)
{
    integerLine(text, "horizontal_padding = ", h);
    integerLine(text, "vertical_padding = ", h);
}

// ---- Ranges ---------------------------------------------------------------------------------
// Every number the engine is given, kept to what its configuration means: the settings' own
// ranges are declared with them (LatSettingsTable); a stacked window's height belongs to a rule.
namespace range {
using LatSettingsTable::columnWidth;
constexpr LatSettingsTable::NumberRange stackedHeight{0.1, 1.0, 0.5};
constexpr auto swipeSensitivity = LatSettingsTable::swipeSensitivity.range;
constexpr auto highlightWidth = LatSettingsTable::highlightWidthPoints.range;
constexpr auto screenEdge = LatSettingsTable::screenEdgeInsets.range;
constexpr auto workspaces = LatSettingsTable::virtualWorkspaceCount.range;
// The finger count is LatSettings::engineSwipeFingers(): the set-up check judges the same one.
} // namespace range

} // namespace

// ---- Rendering ------------------------------------------------------------------------------

double LatConfigGenerator::engineColumnWidth(double width) { return range::columnWidth(width); }

QString LatConfigGenerator::float_(double value)
{
    Text text;
    appendNumber(text, value);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString LatConfigGenerator::quote(const QString& text)
{
    Text quoted;
    quoted.reserve(std::size_t(text.size()) + 2);
    appendQuoted(quoted, text);
    return QString::fromUtf8(quoted.data(), qsizetype(quoted.size()));
}

std::optional<QString> LatConfigGenerator::hex(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    // Extended sRGB keeps components outside 0 to 1; they are clamped below, like the rest.
    const QColor rgb = color.spec() == QColor::ExtendedRgb ? color : color.toRgb();
    const auto channel
        = [](float component) { return std::clamp<long>(std::lround(double(component) * 255.0), 0, 255); };
    return QStringLiteral("#%1%2%3")
        .arg(channel(rgb.redF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.greenF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString LatConfigGenerator::highlightHex(const LatSettings& settings, const QColor& accent)
{
    if (const auto fixed = settings.highlightColor().hex())
        return *fixed;
    return hex(accent).value_or(QStringLiteral("#0A84FF"));
}

QList<LatConfigGenerator::Binding> LatConfigGenerator::bindings(const LatSettings& settings)
{
    // The combinations in force are the overrides or the defaults of the modifier set, which
    // write as the modifier set's engine text, " + shift" where the action adds it, " - " and
    // the key. Overrides for identifiers outside the catalogue are never looked at.
    QList<Binding> result;
    for (const LatShortcutAction& action : LatShortcuts::actions()) {
        const QList<LatKeyCombo> combos = LatShortcuts::combos(action, settings);
        if (combos.isEmpty())
            continue; // switched off
        Binding binding{action.id, {}};
        binding.texts.reserve(combos.size());
        for (const LatKeyCombo& combo : combos)
            binding.texts.append(combo.engineString());
        result.append(std::move(binding));
    }
    for (const LatShortcuts::WorkspaceBinding& workspace : LatShortcuts::workspaceBindings(settings))
        result.append(Binding{workspace.id, {workspace.combo.engineString()}});
    return result;
}

void LatConfigGenerator::padding(qint64 h, QString& text)
{
    Text lines;
    paddingLines(lines, h);
    text += QLatin1StringView(lines.data(), qsizetype(lines.size()));
}

QString LatConfigGenerator::safeName(const QString& bundleId)
{
    const QString lowered = bundleId.toLower();
    QString name = QStringLiteral("app_");
    name.reserve(name.size() + lowered.size());
    for (qsizetype i = 0; i < lowered.size(); ++i) {
        const char16_t c = lowered[i].unicode();
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_') {
            name += QChar(c);
            continue;
        }
        // One "_" per Unicode scalar: a surrogate pair is one character.
        if (QChar::isHighSurrogate(c) && i + 1 < lowered.size() && QChar::isLowSurrogate(lowered[i + 1].unicode()))
            ++i;
        name += QLatin1Char('_');
    }
    return name;
}

QString LatConfigGenerator::uniqueName(const QString& name, QSet<QString>& taken)
{
    QString chosen = name;
    for (qint64 n = 2; taken.contains(chosen); ++n)
        chosen = name + QLatin1Char('_') + QString::number(n);
    taken.insert(chosen);
    return chosen;
}

namespace {

// The window tables' names of one rendering, as uniqueName() gives them. uniqueName() tries
// name_2, name_3, … from the start at every call, which makes thousands of rules for one
// application quadratic; here each name remembers where its search stopped. Every name passed
// on the way was taken, and taken names stay taken, so the names are the same.
class TableNames
{
public:
    QString unique(const QString& name)
    {
        if (!m_taken.contains(name)) {
            m_taken.insert(name);
            return name;
        }
        qint64& n = m_next[name];
        n = std::max<qint64>(n, 2);
        QString chosen = name + QLatin1Char('_') + QString::number(n);
        while (m_taken.contains(chosen))
            chosen = name + QLatin1Char('_') + QString::number(++n);
        ++n;
        m_taken.insert(chosen);
        return chosen;
    }

private:
    QSet<QString> m_taken{QStringLiteral("lat_default_width"), QStringLiteral("lat_gaps")};
    QHash<QString, qint64> m_next;
};

} // namespace

// The configuration text up to and with the bindings. Its size doesn't grow with the settings.
Text LatConfigGenerator::head(const LatSettings& s, const Inputs& inputs)
{
    const bool vw = s.virtualWorkspacesEnabled;
    const qint64 h = s.padding.points() / 2;

    Text text;
    text.reserve(2560);
    text += "# Generated by Lattimo. Edits are overwritten; enable custom config mode to edit by hand.\n";

    // Every section after the first starts with an empty line.
    text += "\n[options]\n";
    if (s.layoutMode() == LatSettings::LayoutMode::canvas)
        stringLine(text, "layout = ", u"canvas");
    keyLine(text, "focus_follows_mouse = ", boolText(s.focusFollowsMouse));
    keyLine(text, "mouse_follows_focus = ", boolText(s.mouseFollowsFocus));
    text += "preset_column_widths = [";
    for (qsizetype i = 0; i < s.presetColumnWidths.size(); ++i) {
        if (i > 0)
            text += ", ";
        appendNumber(text, range::columnWidth(s.presetColumnWidths[i]));
    }
    text += "]\n";
    keyLine(text, "auto_center = ", boolText(s.autoCenter));
    if (const auto speed = s.animation.engineValue())
        numberLine(text, "animation_speed = ", *speed);
    keyLine(text, "create_virtual_workspace_automatically = ", boolText(vw && s.createWorkspacesAutomatically));
    keyLine(text, "focus_vertical_switches_workspace = ", boolText(vw && s.upDownMovesBetweenRows()));
    if (vw && s.upDownMovesBetweenRows() && s.virtualWorkspaceCount >= 2)
        integerLine(text, "default_workspaces = ", range::workspaces(s.virtualWorkspaceCount));

    text += "\n[padding]\n";
    const ScreenEdges edges = s.screenEdges();
    const auto edge = [h](qint64 value) { return range::screenEdge(value) + h; };
    integerLine(text, "top = ", edge(edges.top));
    integerLine(text, "bottom = ", edge(edges.bottom));
    integerLine(text, "left = ", edge(edges.left));
    integerLine(text, "right = ", edge(edges.right));

    text += "\n[swipe]\n";
    numberLine(text, "sensitivity = ", range::swipeSensitivity(s.swipeSensitivity));

    text += "\n[swipe.gesture]\n";
    if (s.swipeEnabled)
        integerLine(text, "fingers_count = ", s.engineSwipeFingers());
    stringLine(text, "direction = ", s.swipeDirection.rawValue());
    keyLine(text, "vertical = ", boolText(vw));

    text += "\n[swipe.scroll]\n";
    if (!s.scrollModifier.isEmpty())
        stringLine(text, "modifier = ", s.scrollModifier);

    text += "\n[decorations]\n";
    text += "workspace_menu_status = false\n";

    text += "\n[decorations.active.border]\n";
    const auto ring = s.activeHighlight();
    if (ring == LatSettings::ActiveHighlight::none) {
        text += "enabled = false\n";
    } else {
        const bool glow = ring == LatSettings::ActiveHighlight::glow;
        const double w = range::highlightWidth(s.highlightWidth());
        text += "enabled = true\n";
        stringLine(text, "color = ", highlightHex(s, inputs.accent));
        numberLine(text, "width = ", glow ? w * 2 + 2 : w);
        numberLine(text, "opacity = ", glow ? 0.45 : 1.0);
        stringLine(text, "radius = ", u"auto");
    }

    if (s.dimInactiveWindows) {
        text += "\n[decorations.inactive.dim]\n";
        numberLine(text, "opacity = ", -0.15);
        numberLine(text, "opacity_night = ", -0.25);
    }

    text += "\n[bindings]\n";
    if (!inputs.pausingBindings) {
        // The entries of bindings(), written straight from the combinations. Identifiers are
        // the catalogue's and the workspaces' own (ASCII), all safe as bare keys.
        const auto bindingLine = [&text](const QString& id, const QList<LatKeyCombo>& combos) {
            appendAsciiRun(text, id, 0, id.size());
            text += " = ";
            if (combos.size() == 1) {
                appendQuotedCombo(text, combos.front());
            } else {
                text += '[';
                for (qsizetype i = 0; i < combos.size(); ++i) {
                    if (i > 0)
                        text += ", ";
                    appendQuotedCombo(text, combos[i]);
                }
                text += ']';
            }
            text += '\n';
        };
        for (const LatShortcutAction& action : inputs.actions) {
            const QList<LatKeyCombo> combos = LatShortcuts::combos(action, s);
            if (!combos.isEmpty()) // an empty override switches the action off
                bindingLine(action.id, combos);
        }
        for (const LatShortcuts::WorkspaceBinding& workspace : LatShortcuts::workspaceBindings(s))
            bindingLine(workspace.id, {workspace.combo});
    }

    return text;
}

// The window tables after the head: a function of the settings' plain values alone, so the
// background writer's thread can make it. Its size grows with the app rules.
void LatConfigGenerator::appendWindowTables(Text& text, const LatSettings& s)
{
    const qint64 h = s.padding.points() / 2;
    text.reserve(text.size() + 256 + 256 * std::size_t(s.appRules.size()));

    // Every stored rule counts here, even one the tables below leave out for lack of an
    // identifier.
    const bool anyRuleHasWidth = std::any_of(s.appRules.cbegin(), s.appRules.cend(),
                                             [](const AppRule& rule) { return !rule.action.isFloat(); });
    if (s.layoutMode() == LatSettings::LayoutMode::columns && !anyRuleHasWidth) {
        text += "\n[windows.lat_default_width]\n";
        text += "title = \".*\"\n";
        numberLine(text, "width = ", range::columnWidth(s.defaultColumnWidth));
    }

    if (s.padding != LatSettings::PaddingPreset::none) {
        text += "\n[windows.lat_gaps]\n";
        text += "title = \".*\"\n";
        paddingLines(text, h);
    }

    TableNames names;
    for (const AppRule& rule : s.appRules) {
        if (rule.bundleId.isEmpty())
            continue;
        text += "\n[windows.";
        // Only ASCII letters, digits and "_".
        const QString name = names.unique(safeName(rule.bundleId));
        appendAsciiRun(text, name, 0, name.size());
        text += "]\n";
        text += "title = \".*\"\n";
        stringLine(text, "bundle_id = ", rule.bundleId);
        if (rule.action.isFloat())
            text += "floating = true\n";
        if (const auto width = rule.action.widthValue())
            numberLine(text, "width = ", range::columnWidth(*width));
        if (rule.stacks() && !rule.action.isFloat()) {
            text += "stack = true\n";
            if (rule.height)
                numberLine(text, "height = ", range::stackedHeight(*rule.height));
        }
        if (h != 0)
            paddingLines(text, h);
    }
}

QString LatConfigGenerator::toml(const LatSettings& settings, const Inputs& inputs)
{
    Text text = head(settings, inputs);
    appendWindowTables(text, settings);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
