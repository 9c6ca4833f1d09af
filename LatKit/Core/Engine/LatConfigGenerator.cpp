#include "Core/Engine/LatConfigGenerator.h"
#include "Base/LatSharedInstance.h"

#include "Base/LatAtomicFile.h"
#include "Base/LatFileWriter.h"
#include "Base/LatRegularFile.h"
#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Core/Settings/LatShortcuts.h"

#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>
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
// Every number the engine is given, kept to what its configuration means. The settings file
// can hold anything a hand can type there, and it keeps what was typed; only the engine's copy
// is brought into range. Unclamped, 1e308 would become a 309-digit literal that the engine's
// TOML reader refuses (and the engine would be restarted until it counts as crashed), and a
// width could be zero, negative or many displays wide.

struct NumberRange
{
    double low;
    double high;
    double fallback; // for NaN, which has no place in any range

    double operator()(double value) const { return std::isnan(value) ? fallback : std::clamp(value, low, high); }
};

struct IntegerRange
{
    qint64 low;
    qint64 high;

    qint64 operator()(qint64 value) const { return std::clamp(value, low, high); }
};

namespace range {
// Fractions of the display: a tenth of it up to all of it.
constexpr NumberRange columnWidth{0.1, 1.0, 0.5};
constexpr NumberRange stackedHeight{0.1, 1.0, 0.5};
constexpr NumberRange swipeSensitivity{0.1, 2.0, 0.35};
// The focus ring's line in points (a glow is drawn wider from it).
constexpr NumberRange highlightWidth{1.0, 8.0, 3.0};
// Points left free at a display edge, before the gap is added.
constexpr IntegerRange screenEdge{0, ScreenEdges::maximum};
// Written only from two; the engine's digit bindings reach nine.
constexpr IntegerRange workspaces{2, 9};
// The finger count is LatSettings::engineSwipeFingers(): the set-up check judges the same one.
} // namespace range

// The system accent colour: the palette's Highlight, which the application palette leaves to
// the desktop. Nothing without a GUI application (a core-only program has no palette).
QColor systemAccent()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QColor();
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

// ---- Writer state -------------------------------------------------------------------------

// Hears the application's palette changes and rewrites the file when the accent colour
// changed while the focus ring follows it. Every other palette change (light and dark) gives
// the same text, so it writes nothing.
class AccentObserver final : public QObject
{
public:
    AccentObserver() : m_accent(systemAccent()) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application sees every object's events; the palette change is
        // sent to each window too, and to the application once.
        if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
            accentMayHaveChanged();
        return false;
    }

private:
    void accentMayHaveChanged()
    {
        const QColor accent = systemAccent();
        if (accent == m_accent)
            return;
        m_accent = accent;
        const LatSettings& settings = LatSettingsStore::shared().settings();
        const auto ring = settings.activeHighlight();
        if ((ring == LatSettings::ActiveHighlight::border || ring == LatSettings::ActiveHighlight::glow)
            && settings.highlightColor() == LatSettings::HighlightColor::accent)
            LatConfigGenerator::apply(settings);
    }

    QColor m_accent;
};

struct WriterState
{
    ~WriterState() { delete accentObserver; }

    bool pausesBindings = false;
    // Custom mode as the last apply() saw it: the switch to custom mode waits for the writes
    // still queued, so none lands over the file the user is about to edit.
    bool sawCustomMode = false;
    // Both live for the rest of the run; the observer's presence marks that observing started.
    QMetaObject::Connection observer;
    AccentObserver* accentObserver = nullptr;
};

WriterState& state()
{
    return LatSharedInstance<WriterState>::get([] { return new WriterState; });
}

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

QString LatConfigGenerator::highlightHex(const LatSettings& settings)
{
    if (const auto fixed = settings.highlightColor().hex())
        return *fixed;
    return hex(systemAccent()).value_or(QStringLiteral("#0A84FF"));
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

// The configuration text up to and with the bindings, as UTF-8. What it reads besides the
// settings (the palette's accent colour, the translated shortcut catalogue) belongs to the GUI
// thread, and its size doesn't grow with the settings, so it is made there.
Text renderHead(const LatSettings& s, bool pausingBindings)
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
        stringLine(text, "color = ", LatConfigGenerator::highlightHex(s));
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
    if (!pausingBindings) {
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
        for (const LatShortcutAction& action : LatShortcuts::actions()) {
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
void appendWindows(Text& text, const LatSettings& s)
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
        const QString name = names.unique(LatConfigGenerator::safeName(rule.bundleId));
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

// The configuration text as UTF-8, the form in which it is written.
Text render(const LatSettings& s, bool pausingBindings)
{
    Text text = renderHead(s, pausingBindings);
    appendWindows(text, s);
    return text;
}

} // namespace

QString LatConfigGenerator::toml(const LatSettings& settings, bool pausingBindings)
{
    const Text text = render(settings, pausingBindings);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// ---- Writing --------------------------------------------------------------------------------

bool LatConfigGenerator::write(const LatSettings& settings)
{
    LatPaths::ensureDirs();
    const Text bytes = render(settings, state().pausesBindings);
    const QByteArray text = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    // A file that holds these very bytes already is left alone: every launch and most settings
    // changes render the same text, and rewriting it would cost a flush to disk and have the
    // engine reload for nothing.
    const QString path = LatPaths::engineConfigFile();
    if (const auto current = LatRegularFile::read(path, text.size() + 1); current && current->bytes == text)
        return true;
    // Replaced whole or not at all: the engine never reads half a file.
    return LatAtomicFile::write(path, text);
}

void LatConfigGenerator::apply(const LatSettings& settings)
{
    WriterState& st = state();
    if (settings.useCustomConfigFile) {
        if (!st.sawCustomMode) {
            st.sawCustomMode = true;
            LatFileWriter::shared().flush();
        }
        // The file is the user's now; an earlier failure to write it no longer matters.
        LatSettingsStore::shared().noteSaveResult(LatPaths::engineConfigFile(), QString());
        return;
    }
    st.sawCustomMode = false;
    queueWrite(settings);
}

void LatConfigGenerator::writeAtStart(const LatSettings& settings)
{
    // Rendered and compared here, once: a file that already holds the text (every start but
    // the first and those after an update or a hand edit) queues nothing, so the engine's
    // start needn't wait for the writer. Reading the small file costs no flush.
    LatPaths::ensureDirs();
    const Text bytes = render(settings, state().pausesBindings);
    QByteArray text(bytes.data(), qsizetype(bytes.size()));
    const QString path = LatPaths::engineConfigFile();
    if (const auto current = LatRegularFile::read(path, text.size() + 1); current && current->bytes == text)
        return;
    LatFileWriter::shared().submit({path, std::move(text), {}, true, true, {}});
}

void LatConfigGenerator::queueWrite(const LatSettings& settings)
{
    // The head is rendered here (the accent colour comes from the palette, which only this
    // thread may read); the window tables, which grow with the rules, on the writer's thread
    // from a copy of the settings, and only when this write wasn't superseded before its turn.
    // There the text is compared with the file, written and synced, after the settings.json of
    // the same change. A file that already holds these bytes is left alone: most changes
    // render the same text, and a rewrite would have the engine reload for nothing.
    LatFileWriter::shared().submit({LatPaths::engineConfigFile(),
                                    {},
                                    {},
                                    true,
                                    true,
                                    [head = renderHead(settings, state().pausesBindings), settings](QString*) {
                                        Text text = head;
                                        appendWindows(text, settings);
                                        return std::optional<QByteArray>(
                                            QByteArray(text.data(), qsizetype(text.size())));
                                    }});
}

void LatConfigGenerator::startObserving()
{
    WriterState& st = state();
    if (st.observer)
        return;
    // The filter object is also the context of the store connection; neither is ever removed.
    st.accentObserver = new AccentObserver;
    st.observer = QObject::connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, st.accentObserver,
                                   [] { apply(LatSettingsStore::shared().settings()); });
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(st.accentObserver);
}

bool LatConfigGenerator::pausesBindings() { return state().pausesBindings; }

void LatConfigGenerator::setPausesBindings(bool paused)
{
    WriterState& st = state();
    if (paused == st.pausesBindings)
        return;
    st.pausesBindings = paused;
    apply(LatSettingsStore::shared().settings());
}
