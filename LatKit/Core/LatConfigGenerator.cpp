#include "Core/LatConfigGenerator.h"

#include "Core/LatPaths.h"
#include "Core/LatSettingsStore.h"
#include "Core/LatShortcuts.h"

#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// ---- Rendering helpers ------------------------------------------------------------------
// The text is built in one string, appending in place: no value goes through a temporary
// string of its own.

QLatin1StringView boolText(bool value) { return value ? QLatin1StringView("true") : QLatin1StringView("false"); }

// Writes `value` in fixed-point with four decimals, trailing zeros removed but one decimal
// kept. std::to_chars never looks at the locale (printf's "%.4f" would write "0,5" under a
// decimal-comma locale, which Qt sets for the process). The largest double has 309 digits
// before the point.
void appendNumber(QString& text, double value)
{
    if (!std::isfinite(value)) {
        text += QLatin1StringView("0.0");
        return;
    }
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    qsizetype length = result.ptr - buffer;
    while (buffer[length - 1] == '0')
        --length;
    if (buffer[length - 1] == '.')
        ++length; // keep one zero
    text += QLatin1StringView(buffer, length);
}

void appendInteger(QString& text, qint64 value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text += QLatin1StringView(buffer, result.ptr - buffer);
}

// The inside of a TOML basic string: quotes, backslashes and control characters escaped,
// everything else as itself. Runs of characters that need no escape are copied whole.
void appendEscaped(QString& text, QStringView value)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    const qsizetype size = value.size();
    qsizetype run = 0; // start of the characters not yet copied
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = value[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\' && c != 0x7F && !QChar::isSurrogate(c))
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(value[i + 1].unicode())) {
            ++i; // a whole pair is one character like any other
            continue;
        }
        text += value.sliced(run, i - run);
        run = i + 1;
        switch (c) {
        case u'\t': text += QLatin1StringView("\\t"); break;
        case u'\n': text += QLatin1StringView("\\n"); break;
        case u'\r': text += QLatin1StringView("\\r"); break;
        case u'"': text += QLatin1StringView("\\\""); break;
        case u'\\': text += QLatin1StringView("\\\\"); break;
        default:
            if (QChar::isSurrogate(c)) {
                // Half a pair has no UTF-8 form; the file must stay valid UTF-8.
                text += QChar(QChar::ReplacementCharacter);
            } else {
                text += QLatin1StringView("\\u00");
                text += QLatin1Char(hexDigits[c >> 4]);
                text += QLatin1Char(hexDigits[c & 0xF]);
            }
        }
    }
    text += value.sliced(run);
}

void appendQuoted(QString& text, QStringView value)
{
    text += QLatin1Char('"');
    appendEscaped(text, value);
    text += QLatin1Char('"');
}

// A key combination's engine text (as LatKeyCombo::engineString() gives it) as a string. The
// key may come from the settings file and is escaped like every other string.
void appendQuotedCombo(QString& text, const LatKeyCombo& combo)
{
    text += QLatin1Char('"');
    const struct
    {
        bool set;
        QLatin1StringView name;
    } modifiers[] = {{combo.ctrl, QLatin1StringView("ctrl")},
                     {combo.cmd, QLatin1StringView("cmd")},
                     {combo.alt, QLatin1StringView("alt")},
                     {combo.shift, QLatin1StringView("shift")}};
    bool any = false;
    for (const auto& modifier : modifiers) {
        if (!modifier.set)
            continue;
        if (any)
            text += QLatin1StringView(" + ");
        text += modifier.name;
        any = true;
    }
    if (any)
        text += QLatin1StringView(" - ");
    appendEscaped(text, combo.key);
    text += QLatin1Char('"');
}

// Appends `key = ` and leaves the value to the caller.
void keyStart(QString& text, QLatin1StringView key)
{
    text += key;
    text += QLatin1StringView(" = ");
}

void keyLine(QString& text, QLatin1StringView key, QLatin1StringView value)
{
    keyStart(text, key);
    text += value;
    text += QLatin1Char('\n');
}

void integerLine(QString& text, QLatin1StringView key, qint64 value)
{
    keyStart(text, key);
    appendInteger(text, value);
    text += QLatin1Char('\n');
}

void numberLine(QString& text, QLatin1StringView key, double value)
{
    keyStart(text, key);
    appendNumber(text, value);
    text += QLatin1Char('\n');
}

void stringLine(QString& text, QLatin1StringView key, QStringView value)
{
    keyStart(text, key);
    appendQuoted(text, value);
    text += QLatin1Char('\n');
}

// Every section after the first: an empty line, then the header.
void section(QString& text, QLatin1StringView header)
{
    text += QLatin1Char('\n');
    text += header;
    text += QLatin1Char('\n');
}

double clamped(double value, double low, double high) { return std::min(std::max(value, low), high); }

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
    bool pausesBindings = false;
    // Both live for the rest of the run; the observer's presence marks that observing started.
    QMetaObject::Connection observer;
    AccentObserver* accentObserver = nullptr;
};

WriterState& state()
{
    static WriterState instance;
    return instance;
}

} // namespace

// ---- Rendering ------------------------------------------------------------------------------

QString LatConfigGenerator::float_(double value)
{
    QString text;
    appendNumber(text, value);
    return text;
}

QString LatConfigGenerator::quote(const QString& text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    appendQuoted(quoted, text);
    return quoted;
}

std::optional<QString> LatConfigGenerator::hex(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    // Extended sRGB keeps components outside 0 to 1; they are clamped below, like the rest.
    const QColor rgb = color.spec() == QColor::ExtendedRgb ? color : color.toRgb();
    const auto channel = [](float component) {
        return std::clamp<long>(std::lround(double(component) * 255.0), 0, 255);
    };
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
    integerLine(text, QLatin1StringView("horizontal_padding"), h);
    integerLine(text, QLatin1StringView("vertical_padding"), h);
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

QString LatConfigGenerator::toml(const LatSettings& s, bool pausingBindings)
{
    using L = QLatin1StringView;
    const bool vw = s.virtualWorkspacesEnabled;
    const qint64 h = s.padding.points() / 2;

    QString text;
    text.reserve(2560 + 256 * s.appRules.size());
    text += L("# Generated by Lattimo. Edits are overwritten; enable custom config mode to edit by hand.\n");
    section(text, L("[options]"));
    if (s.layoutMode() == LatSettings::LayoutMode::canvas)
        stringLine(text, L("layout"), u"canvas");
    keyLine(text, L("focus_follows_mouse"), boolText(s.focusFollowsMouse));
    keyLine(text, L("mouse_follows_focus"), boolText(s.mouseFollowsFocus));
    keyStart(text, L("preset_column_widths"));
    text += QLatin1Char('[');
    for (qsizetype i = 0; i < s.presetColumnWidths.size(); ++i) {
        if (i > 0)
            text += L(", ");
        appendNumber(text, s.presetColumnWidths[i]);
    }
    text += L("]\n");
    keyLine(text, L("auto_center"), boolText(s.autoCenter));
    if (const auto speed = s.animation.engineValue())
        numberLine(text, L("animation_speed"), *speed);
    keyLine(text, L("create_virtual_workspace_automatically"), boolText(vw && s.createWorkspacesAutomatically));
    keyLine(text, L("focus_vertical_switches_workspace"), boolText(vw && s.upDownMovesBetweenRows()));
    if (vw && s.upDownMovesBetweenRows() && s.virtualWorkspaceCount >= 2)
        integerLine(text, L("default_workspaces"), std::min<qint64>(s.virtualWorkspaceCount, 9));

    section(text, L("[padding]"));
    const ScreenEdges edges = s.screenEdges();
    const auto edge = [h](qint64 value) { return std::clamp<qint64>(value, 0, ScreenEdges::maximum) + h; };
    integerLine(text, L("top"), edge(edges.top));
    integerLine(text, L("bottom"), edge(edges.bottom));
    integerLine(text, L("left"), edge(edges.left));
    integerLine(text, L("right"), edge(edges.right));

    section(text, L("[swipe]"));
    numberLine(text, L("sensitivity"), clamped(s.swipeSensitivity, 0.1, 2.0));

    section(text, L("[swipe.gesture]"));
    if (s.swipeEnabled)
        integerLine(text, L("fingers_count"), s.swipeFingers < 4 ? 3 : s.swipeFingers);
    stringLine(text, L("direction"), s.swipeDirection.rawValue());
    keyLine(text, L("vertical"), boolText(vw));

    section(text, L("[swipe.scroll]"));
    if (!s.scrollModifier.isEmpty())
        stringLine(text, L("modifier"), s.scrollModifier);

    section(text, L("[decorations]"));
    keyLine(text, L("workspace_menu_status"), L("false"));

    section(text, L("[decorations.active.border]"));
    const auto ring = s.activeHighlight();
    if (ring == LatSettings::ActiveHighlight::none) {
        keyLine(text, L("enabled"), L("false"));
    } else {
        const bool glow = ring == LatSettings::ActiveHighlight::glow;
        const double w = clamped(s.highlightWidth(), 1.0, 8.0);
        keyLine(text, L("enabled"), L("true"));
        stringLine(text, L("color"), highlightHex(s));
        numberLine(text, L("width"), glow ? w * 2 + 2 : w);
        numberLine(text, L("opacity"), glow ? 0.45 : 1.0);
        stringLine(text, L("radius"), u"auto");
    }

    if (s.dimInactiveWindows) {
        section(text, L("[decorations.inactive.dim]"));
        numberLine(text, L("opacity"), -0.15);
        numberLine(text, L("opacity_night"), -0.25);
    }

    section(text, L("[bindings]"));
    if (!pausingBindings) {
        // The same entries as bindings(), written straight from the combinations. Identifiers
        // are the catalogue's and the workspaces' own, all safe as bare keys.
        const auto bindingLine = [&text](QStringView id, const QList<LatKeyCombo>& combos) {
            text += id;
            text += L(" = ");
            if (combos.size() == 1) {
                appendQuotedCombo(text, combos.front());
            } else {
                text += QLatin1Char('[');
                for (qsizetype i = 0; i < combos.size(); ++i) {
                    if (i > 0)
                        text += L(", ");
                    appendQuotedCombo(text, combos[i]);
                }
                text += QLatin1Char(']');
            }
            text += QLatin1Char('\n');
        };
        for (const LatShortcutAction& action : LatShortcuts::actions()) {
            const QList<LatKeyCombo> combos = LatShortcuts::combos(action, s);
            if (!combos.isEmpty()) // an empty override switches the action off
                bindingLine(action.id, combos);
        }
        for (const LatShortcuts::WorkspaceBinding& workspace : LatShortcuts::workspaceBindings(s))
            bindingLine(workspace.id, {workspace.combo});
    }

    // Every stored rule counts here, even one the tables below leave out for lack of an
    // identifier.
    const bool anyRuleHasWidth = std::any_of(s.appRules.cbegin(), s.appRules.cend(),
                                             [](const AppRule& rule) { return !rule.action.isFloat(); });
    if (s.layoutMode() == LatSettings::LayoutMode::columns && !anyRuleHasWidth) {
        section(text, L("[windows.lat_default_width]"));
        keyLine(text, L("title"), L("\".*\""));
        numberLine(text, L("width"), s.defaultColumnWidth);
    }

    if (s.padding != LatSettings::PaddingPreset::none) {
        section(text, L("[windows.lat_gaps]"));
        keyLine(text, L("title"), L("\".*\""));
        padding(h, text);
    }

    QSet<QString> taken{QStringLiteral("lat_default_width"), QStringLiteral("lat_gaps")};
    for (const AppRule& rule : s.appRules) {
        if (rule.bundleId.isEmpty())
            continue;
        text += L("\n[windows.");
        text += uniqueName(safeName(rule.bundleId), taken);
        text += L("]\n");
        keyLine(text, L("title"), L("\".*\""));
        stringLine(text, L("bundle_id"), rule.bundleId);
        if (rule.action.isFloat())
            keyLine(text, L("floating"), L("true"));
        if (const auto width = rule.action.widthValue())
            numberLine(text, L("width"), *width);
        if (rule.stacks() && !rule.action.isFloat()) {
            keyLine(text, L("stack"), L("true"));
            if (rule.height)
                numberLine(text, L("height"), clamped(*rule.height, 0.1, 1.0));
        }
        if (h != 0)
            padding(h, text);
    }
    return text;
}

// ---- Writing --------------------------------------------------------------------------------

bool LatConfigGenerator::write(const LatSettings& settings)
{
    LatPaths::ensureDirs();
    const QByteArray bytes = toml(settings, state().pausesBindings).toUtf8();
    // A temporary file beside the target, renamed over it: the engine never reads half a file.
    QSaveFile file(LatPaths::engineConfigFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void LatConfigGenerator::apply(const LatSettings& settings)
{
    if (settings.useCustomConfigFile)
        return;
    write(settings);
}

void LatConfigGenerator::startObserving()
{
    WriterState& st = state();
    if (st.observer)
        return;
    // The filter object is also the context of the store connection; neither is ever removed.
    st.accentObserver = new AccentObserver;
    st.observer = QObject::connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsDidChange,
                                   st.accentObserver, [] { apply(LatSettingsStore::shared().settings()); });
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
