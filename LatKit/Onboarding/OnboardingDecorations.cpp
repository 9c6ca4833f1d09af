/*
 * Draws the small onboarding pictures (key caps, a pulsing status dot, an animated checkmark, a
 * dotted notes row, window traffic lights, a mock window panel and the logo mark) and turns key
 * legends and short sentences into text a screen reader speaks. Most sizes are worked out from one
 * `size` or `height` given at construction. Several constructors call installAccessibleFactory(),
 * which registers each class's accessible interface once, however many widgets are made. The
 * window panel stacks a title bar, a rule and its content, and recuts the content's mask whenever
 * the panel or the content is resized or moved.
 */
#include "Onboarding/OnboardingDecorations.h"

#include "Base/LatText.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatFonts.h"
#include "Core/Design/LatTheme.h"
#include "Kit/KeyCombo.h"
#include "Kit/LatAccessiblePicture.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatComboKeycap.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPanels.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <functional>

namespace {

// Serves both spoken-text helpers: between two keys on a legend it marks a range, and between two
// digits in a sentence it reads as "to".
const QString kEnDash = QStringLiteral("–");

// The widget is the connection's context, so Qt drops the connection when the widget is destroyed;
// qOverload picks the argument-less update().
void repaintOnAppearanceChange(QWidget* widget)
{
    QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, widget, qOverload<>(&QWidget::update));
}

// Multiplies the colour's own alpha rather than replacing it: a colour at alpha 0.5 given opacity
// 0.6 ends at 0.3.
QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// A drawn part that says something to a screen reader: `role`, named by the page or by `name`.
class DecorationAccessible : public QAccessibleWidget
{
public:
    DecorationAccessible(QWidget* widget, QAccessible::Role role, std::function<QString()> name)
        : QAccessibleWidget(widget, role), m_name(std::move(name))
    {}

    QString text(QAccessible::Text t) const override
    {
        // The page's accessibleName wins; the callback runs on each request, so it reports the
        // widget's current legend, items or title.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && m_name)
            return m_name();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Reported as not focusable whatever the widget's focus policy, so a reader treats these
        // as text or groups, not stops.
        s.focusable = false;
        return s;
    }

private:
    std::function<QString()> m_name;
};

// The notes row: one text, no children.
class MetaAccessible : public DecorationAccessible
{
public:
    // Joining with ", " makes the drawn separator dots read as pauses: {"5 checks", "all clear"}
    // is read "5 checks, all clear".
    explicit MetaAccessible(OnboardingMeta* meta)
        : DecorationAccessible(meta, QAccessible::StaticText,
                               [meta] { return meta->items().join(QStringLiteral(", ")); })
    {}
    // With these four overrides the row is a leaf, so a reader meets it once, as the joined text.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// A picture only: a screen reader passes it by, unless the page names it (a checkmark that
// stands for a step done), and then it reads as checked or not.
class CheckmarkAccessible : public LatAccessiblePicture
{
public:
    explicit CheckmarkAccessible(OnboardingCheckmark* mark)
        : LatAccessiblePicture(mark, LatAccessiblePicture::HiddenUnlessNamed)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State s = LatAccessiblePicture::state();
        // Always checkable, so a named checkmark reads as checked or not checked; setChecked()
        // sends the matching state-change event.
        s.checkable = true;
        s.checked = static_cast<OnboardingCheckmark*>(widget())->isChecked();
        return s;
    }
};

void installAccessibleFactory()
{
    // A function-local static, so the registration is built on the first call only; each
    // constructor calls this before its accessible interface can be asked for. A key cap's name
    // goes through onboardingSpokenKeys() as a one-item list.
    static const LatAccessibleRegistration registration{
        {"OnboardingKeycap",
         [](QWidget* widget) -> QAccessibleInterface* {
             auto* cap = static_cast<OnboardingKeycap*>(widget);
             return new DecorationAccessible(widget, QAccessible::StaticText,
                                             [cap] { return onboardingSpokenKeys({cap->legend()}); });
         }},
        {"OnboardingMeta", latAccessible<MetaAccessible, OnboardingMeta>},
        {"OnboardingTrafficLights", latAccessiblePicture<LatAccessiblePicture::HiddenUnlessNamed>},
        {"OnboardingLogoMark", latAccessiblePicture<LatAccessiblePicture::HiddenUnlessNamed>},
        {"OnboardingCheckmark", latAccessible<CheckmarkAccessible, OnboardingCheckmark>},
        {"OnboardingWindowPanel",
         [](QWidget* widget) -> QAccessibleInterface* {
             auto* panel = static_cast<OnboardingWindowPanel*>(widget);
             return new DecorationAccessible(widget, QAccessible::Grouping, [panel] { return panel->title(); });
         }},
    };
}

} // namespace

// Splits each legend holding an en dash strictly inside it into its start, "…" and its end, so
// "F1–F12" becomes three keys, then lets KeyCombo::spokenText() word the whole list.
QString onboardingSpokenKeys(const QStringList& legends)
{
    QStringList keys;
    for (const QString& legend : legends) {
        const qsizetype dash = legend.indexOf(kEnDash);
        // A dash as the first or last character, or a legend of one character, is passed whole:
        // "–5" and "5–" stay one key.
        if (legend.size() > 1 && dash > 0 && dash < legend.size() - 1)
            keys << legend.left(dash) << QStringLiteral("…") << legend.mid(dash + 1);
        else
            keys << legend;
    }
    return KeyCombo::spokenText(QString(), false, keys);
}

// Walks the text grapheme by grapheme: key symbols that KeyCombo words differently, ½, ⅔ and an en
// dash between digits become words, a middle dot becomes a comma, and everything else is copied as
// it stands.
QString onboardingSpokenText(const QString& text)
{
    const QStringList graphemes = latGraphemes(text);
    const auto isDigit = [&](qsizetype i) {
        // A digit is one code unit on its own; out-of-range indices count as no digit, so a dash
        // at either end of the text is never "to".
        return i >= 0 && i < graphemes.size() && graphemes[i].size() == 1 && graphemes[i].front().isDigit();
    };
    QString out;
    // A word said for a sign stands apart from what comes before and after it.
    bool spaceAfterWord = false;
    // Capitalises a word that opens the output and otherwise puts one space before it, so "5½"
    // reads "5 half".
    const auto addWord = [&](QString word) {
        if (out.isEmpty())
            word.front() = word.front().toUpper();
        else if (!out.back().isSpace())
            out += u' ';
        out += word;
        // Set so the next plain grapheme gets a space unless it is a space or punctuation itself:
        // "½," stays "Half," with no space before the comma.
        spaceAfterWord = true;
    };
    for (qsizetype i = 0; i < graphemes.size(); ++i) {
        const QString& g = graphemes[i];
        // An ellipsis is "to" only between two keys on a cap; in a sentence it stays.
        const QString key = g == QStringLiteral("…") ? g : KeyCombo::spokenText(QString(), false, {g});
        // KeyCombo hands back an unchanged grapheme when it has no word for it; that falls through
        // to the rules below.
        if (key != g) {
            addWord(key);
            continue;
        }
        if (g == QStringLiteral("½") || g == QStringLiteral("⅔")) {
            addWord(g == QStringLiteral("½") ? QStringLiteral("half") : QStringLiteral("two thirds"));
            continue;
        }
        // Only the graphemes directly beside the dash are checked, so "3–5" and "10–12" both read
        // with "to".
        if (g == kEnDash && isDigit(i - 1) && isDigit(i + 1)) {
            addWord(QStringLiteral("to"));
            continue;
        }
        if (g == QStringLiteral("·")) {
            // "5 checks · all clear" is "5 checks, all clear"; a leading dot says nothing.
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            if (!out.isEmpty())
                out += u',';
            // The text's own space after the dot is then copied, giving ", " rather than ","
            // followed by an extra space.
            spaceAfterWord = false;
            continue;
        }
        if (spaceAfterWord && !g.front().isSpace() && !g.front().isPunct())
            out += u' ';
        spaceAfterWord = false;
        out += g;
    }
    // Drops spaces at the text's own ends, such as one left after a trailing dot.
    return out.trimmed();
}

// Key cap

OnboardingKeycap::OnboardingKeycap(const QString& legend, qreal size, bool isLit, bool onPanel, QWidget* parent)
    : QWidget(parent), m_legend(legend), m_size(size), m_lit(isLit), m_onPanel(onPanel)
{
    // Before anything else, so the registration exists whenever a reader asks for this widget's
    // interface.
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Set once from the legend; faceSize() measures with fontFor() on the same legend and size, so
    // the measured face and the drawn text use the same face.
    setFont(fontFor(legend, size));
    repaintOnAppearanceChange(this);
}

void OnboardingKeycap::setLit(bool lit)
{
    // Skipping an unchanged state avoids a repaint; a lit face is drawn one depth lower.
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

bool OnboardingKeycap::usesSystemFont(const QString& legend) { return LatComboKeycap::symbols().contains(legend); }

QFont OnboardingKeycap::fontFor(const QString& legend, qreal size)
{
    // The bundled faces have no modifier glyphs (or poor ones): those come from the system.
    if (usesSystemFont(legend))
        return LatTheme::systemFont(0.5 * size, QFont::Normal);
    return LatTheme::mono(0.43 * size, QFont::Medium);
}

// Never below one pixel: size 16 gives 0.72, raised to 1; size 40 gives 1.8.
qreal OnboardingKeycap::depth(qreal size) { return std::max(0.045 * size, 1.0); }

qreal OnboardingKeycap::horizontalPadding(const QString& legend, qreal size)
{
    // One grapheme gets no padding, so a single-character cap is square at `size`; longer legends
    // get 0.26 × size on each side.
    return latGraphemes(legend).size() > 1 ? 0.26 * size : 0;
}

QSizeF OnboardingKeycap::faceSize(const QString& legend, qreal size)
{
    const QFontMetricsF fm(fontFor(legend, size));
    const qreal width = fm.horizontalAdvance(legend) + 2 * horizontalPadding(legend, size);
    // The face is never smaller than `size` either way: at size 20 a one-letter legend narrower
    // than 20 still gets a 20 × 20 face.
    return {std::max(width, size), std::max(fm.height(), size)};
}

OnboardingKeycap::Colors OnboardingKeycap::colors(bool isLit, bool onPanel)
{
    const QColor white(255, 255, 255);
    // On the dark panel the base is half-transparent black and the lit key takes the panel accent;
    // elsewhere the theme's accent and `line` are used.
    if (onPanel) {
        const QColor ink = LatTheme::panelInk;
        const QColor base = withOpacity(QColor(0, 0, 0), 0.5);
        if (isLit)
            return {withOpacity(LatTheme::panelAccent, 0.3), LatTheme::panelAccent, base, ink};
        return {withOpacity(white, 0.08), withOpacity(white, 0.12), base, ink};
    }
    const QColor ink = LatTheme::ink;
    if (isLit)
        return {withOpacity(LatTheme::accent, 0.16), withOpacity(LatTheme::accent, 0.6), LatTheme::line, ink};
    return {LatTheme::chip, LatTheme::line, LatTheme::line, ink};
}

QSize OnboardingKeycap::sizeHint() const
{
    const QSizeF face = faceSize(m_legend, m_size);
    // The height includes the depth, so there is room both for the lip below a resting face and
    // for a lit face that has sunk by it.
    return {int(std::ceil(face.width())), int(std::ceil(face.height() + depth(m_size)))};
}

QRectF OnboardingKeycap::faceRect() const
{
    const QSizeF face = faceSize(m_legend, m_size);
    const qreal d = depth(m_size);
    // Centred in what the layout gave, the depth below the face; on whole pixels vertically,
    // so the face's edge stays sharp.
    const QPointF origin((width() - face.width()) / 2, std::floor((height() - std::ceil(face.height() + d)) / 2));
    // A lit face moves down by the depth and lands exactly on the base.
    return QRectF(origin, face).translated(0, m_lit ? d : 0);
}

void OnboardingKeycap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Colors c = colors(m_lit, m_onPanel);
    const qreal radius = 0.25 * m_size;
    const qreal d = depth(m_size);
    const QRectF face = faceRect();
    // The base stands d below the resting face; a lit key has come down onto it.
    const QRectF base = m_lit ? face : face.translated(0, d);
    // Base first, face over it, border last: a resting key shows a lip of the base's colour along
    // its bottom edge.
    LatSurface::fill(p, base, radius, c.base);
    LatSurface::fill(p, face, radius, c.face);
    LatSurface::strokeBorder(p, face, radius, c.edge);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(c.ink);
    p.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, m_legend);
}

// Status dot

namespace {
// The pulse plays only when onboarding entrances play.
bool pulsePlays() { return OnboardingMotion::entrancesPlay(); }
} // namespace

// One Pulse shared by every onboarding status dot; pulsePlays is consulted through it.
const LatStatusDot::Pulse OnboardingStatusDot::pulse{2.2, 0.7, 1600, QPointF(0, 0), QPointF(0.2, 1), pulsePlays};

OnboardingStatusDot::OnboardingStatusDot(const LatColor& color, bool live, qreal size, QWidget* parent)
    : LatStatusDot(pulse, color, live, size, parent)
{}

// Check mark

QPainterPath onboardingCheckPath(const QRectF& rect)
{
    const qreal w = rect.width();
    const qreal h = rect.height();
    QPainterPath path;
    // Three points relative to the rect: for a 10 × 10 rect at the origin the tick runs (0, 5.5),
    // (3.6, 8.8), (10, 1.2).
    path.moveTo(rect.left(), rect.center().y() + 0.05 * h);
    path.lineTo(rect.left() + 0.36 * w, rect.bottom() - 0.12 * h);
    path.lineTo(rect.right(), rect.top() + 0.12 * h);
    return path;
}

namespace {

// The first `fraction` of a path of straight lines, by length.
QPainterPath trimmed(const QPainterPath& path, qreal fraction)
{
    QPainterPath out;
    // An empty path or a non-positive fraction gives an empty path; a fraction above 1 is clamped,
    // giving the whole path.
    if (path.elementCount() == 0 || fraction <= 0)
        return out;
    const qreal target = path.length() * std::min(fraction, 1.0);
    QPointF from = path.elementAt(0);
    out.moveTo(from);
    qreal done = 0;
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPointF to = path.elementAt(i);
        const qreal segment = QLineF(from, to).length();
        // Segments of 3 and 7 with fraction 0.5 give target 5: the first is added whole, then the
        // cut falls 2/7 along the second.
        if (done + segment >= target) {
            // A zero-length segment would divide by zero; it contributes its start point instead.
            const qreal t = segment > 0 ? (target - done) / segment : 0;
            out.lineTo(from + (to - from) * t);
            return out;
        }
        out.lineTo(to);
        done += segment;
        from = to;
    }
    return out;
}

} // namespace

OnboardingCheckmark::OnboardingCheckmark(bool isChecked, qreal size, const LatColor& color, QWidget* parent)
    : QWidget(parent)
    , m_checked(isChecked)
    , m_size(size)
    , m_color(color)
    , m_progress(isChecked ? 1 : 0)
    , m_draw(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_draw->setObjectName(QStringLiteral("draw"));
    // Each animation step stores the progress and repaints; the ring and the tick are both drawn
    // from it.
    connect(m_draw, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        update();
    });
    repaintOnAppearanceChange(this);
}

void OnboardingCheckmark::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    const qreal target = checked ? 1 : 0;
    // Stopping first and starting from the current progress lets a flip in mid-draw reverse from
    // where it is.
    m_draw->stop();
    // Hidden or under reduce motion the mark jumps straight to its end state.
    if (!isVisible() || OnboardingMotion::reduceMotion()) {
        m_progress = target;
        update();
    } else {
        OnboardingMotion::checkmark().applyTo(*m_draw, LatMotion::ReduceMotion::honour);
        m_draw->setStartValue(m_progress);
        m_draw->setEndValue(target);
        m_draw->start();
    }
    // Readers are told the checked state changed only while accessibility is active.
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

bool OnboardingCheckmark::isAnimating() const { return m_draw->state() == QAbstractAnimation::Running; }

QSize OnboardingCheckmark::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void OnboardingCheckmark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = m_size;
    const QRectF frame(QPointF((width() - s) / 2, (height() - s) / 2), QSizeF(s, s));
    // The stroke is 5% of the size: a 20-pixel mark has a 1-pixel ring.
    const qreal ringWidth = 0.05 * s;
    // The ring's stroke stays inside the frame.
    const QRectF circle = frame.adjusted(ringWidth / 2, ringWidth / 2, -ringWidth / 2, -ringWidth / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(LatTheme::line.resolve(), ringWidth));
    p.drawEllipse(circle);
    // The grey ring is always drawn; the coloured arc and tick appear only once progress is above
    // zero.
    if (m_progress <= 0)
        return;

    const QColor color = m_color;
    QPainterPath ring;
    // From the top, clockwise (Qt's angles run anticlockwise).
    ring.arcMoveTo(circle, 90);
    // Progress 0.5 sweeps −180°, the right half of the circle from the top down.
    ring.arcTo(circle, 90, -360 * std::min(m_progress, 1.0));
    p.setPen(QPen(color, ringWidth, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(ring);

    const qreal inset = 0.3 * s;
    // Inset by 30% on each side, the tick fills the middle 40% of the frame and is trimmed by the
    // same progress as the ring, so both grow together.
    const QPainterPath tick = trimmed(onboardingCheckPath(frame.adjusted(inset, inset, -inset, -inset)), m_progress);
    p.setPen(QPen(color, 0.06 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

// Notes row

OnboardingMeta::OnboardingMeta(const QStringList& items, QWidget* parent) : QWidget(parent), m_items(items)
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(textFont());
    repaintOnAppearanceChange(this);
}

QFont OnboardingMeta::textFont() { return LatTheme::sans(12.5, QFont::Normal); }

// Lays items out left to right with a "·" between neighbours and `spacing` between every piece,
// centred vertically with the top clamped at 0; sizeHint() and paintEvent() both use it, so
// measurement and drawing agree.
QList<OnboardingMeta::Piece> OnboardingMeta::pieces() const
{
    const QFontMetricsF fm(font());
    QList<Piece> out;
    qreal x = 0;
    const qreal top = (height() - fm.height()) / 2;
    auto add = [&](const QString& text, bool separator) {
        if (!out.isEmpty())
            x += spacing;
        const qreal width = fm.horizontalAdvance(text);
        out.append({text, separator, QRectF(x, std::max(top, 0.0), width, fm.height())});
        x += width;
    };
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (i > 0)
            add(QStringLiteral("·"), true);
        add(m_items[i], false);
    }
    return out;
}

QSize OnboardingMeta::sizeHint() const
{
    // No items gives 0 × 0; otherwise the width reaches the last piece's right edge.
    if (m_items.isEmpty())
        return {0, 0};
    const QList<Piece> laid = pieces();
    return {int(std::ceil(laid.last().rect.right())), int(std::ceil(QFontMetricsF(font()).height()))};
}

void OnboardingMeta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    const QColor muted = LatTheme::muted;
    for (const Piece& piece : pieces()) {
        p.setPen(piece.separator ? withOpacity(muted, 0.6) : muted);
        // Separators are drawn at 60% of `muted`; each rect is one pixel wider than measured so
        // text is not cut at its fractional right edge.
        p.drawText(piece.rect.adjusted(0, 0, 1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece.text);
    }
}

// Traffic lights

OnboardingTrafficLights::OnboardingTrafficLights(qreal size, bool isActive, QWidget* parent)
    : QWidget(parent), m_size(size), m_active(isActive)
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OnboardingTrafficLights::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    update();
}

QColor OnboardingTrafficLights::color(int index, bool isActive)
{
    // Inactive, all three dots are the same faint white; active, indices outside 0..2 take the
    // colour at the nearer end.
    if (!isActive)
        return withOpacity(QColor(255, 255, 255), 0.16);
    return LatTheme::trafficLights[size_t(std::clamp(index, 0, 2))];
}

// Three dots of `size` at a pitch of 1.7 × size span 2 × 1.7 + 1 = 4.4 sizes: size 9 gives 39.6,
// rounded up to 40.
QSize OnboardingTrafficLights::sizeHint() const { return {int(std::ceil(4.4 * m_size)), int(std::ceil(m_size))}; }

void OnboardingTrafficLights::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal top = (height() - m_size) / 2;
    const qreal left = (width() - 4.4 * m_size) / 2;
    for (int i = 0; i < 3; ++i) {
        p.setBrush(color(i, m_active));
        p.drawEllipse(QRectF(left + i * 1.7 * m_size, top, m_size, m_size));
    }
}

// Mock window

// The mock window's title bar: the lights are a child; title and trailing text are drawn.
class OnboardingWindowTitleBar : public QWidget
{
public:
    explicit OnboardingWindowTitleBar(OnboardingWindowPanel* panel) : QWidget(panel), m_panel(panel)
    {
        setFixedHeight(OnboardingWindowPanel::titleBarHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The bar lets mouse events through to what lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QRectF trailingRect() const
    {
        if (!m_panel->m_trailing)
            return {};
        const qreal w = QFontMetricsF(OnboardingWindowPanel::trailingFont()).horizontalAdvance(*m_panel->m_trailing);
        // Right-aligned titleBarPadding from the bar's right edge; a null rect when there is no
        // trailing text.
        return {width() - OnboardingWindowPanel::titleBarPadding - w, 0, w, qreal(height())};
    }
    QRectF titleRect() const
    {
        // Centred in the bar, and never over the lights or the trailing text.
        const qreal lightsEnd = m_panel->m_lights->geometry().right() + 1;
        // Without trailing text the right limit mirrors where the lights end, so the title stays
        // centred. Width 400, lights ending at 60 and trailing text from 320 give half = min(140,
        // 120) − 8 = 112, a title at most 224 wide.
        const qreal trailingStart = m_panel->m_trailing ? trailingRect().left() : width() - lightsEnd;
        const qreal half = std::max(0.0, std::min(width() / 2.0 - lightsEnd, trailingStart - width() / 2.0) - 8);
        const qreal natural = QFontMetricsF(OnboardingWindowPanel::titleFont()).horizontalAdvance(m_panel->m_title);
        const qreal w = std::min(natural, 2 * half);
        return {(width() - w) / 2, 0, w, qreal(height())};
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The lights are placed here at their hint size, titleBarPadding from the left and centred
        // vertically, since no layout manages them.
        const QSize lights = m_panel->m_lights->sizeHint();
        m_panel->m_lights->setGeometry(OnboardingWindowPanel::titleBarPadding, (height() - lights.height()) / 2,
                                       lights.width(), lights.height());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(LatTheme::panelMuted.resolve());
        const QRectF title = titleRect();
        const QFont titleFont = OnboardingWindowPanel::titleFont();
        p.setFont(titleFont);
        // Elided against a half-pixel wider width, and drawn in a rect one pixel wider on each
        // side, so a title that just fits is not cut.
        const QString shown
            = QFontMetricsF(titleFont).elidedText(m_panel->m_title, Qt::ElideRight, title.width() + 0.5);
        p.drawText(title.adjusted(-1, 0, 1, 0), Qt::AlignCenter | Qt::TextSingleLine, shown);
        if (m_panel->m_trailing) {
            p.setFont(OnboardingWindowPanel::trailingFont());
            p.drawText(trailingRect().adjusted(-1, 0, 1, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                       *m_panel->m_trailing);
        }
    }

private:
    OnboardingWindowPanel* m_panel;
};

namespace {} // namespace

OnboardingWindowPanel::OnboardingWindowPanel(const QString& title, const std::optional<QString>& trailing,
                                             QWidget* content, QWidget* parent)
    : QWidget(parent), m_title(title), m_trailing(trailing), m_content(content)
{
    installAccessibleFactory();
    latPanel(this, cornerRadius);
    // The lights are reparented into the bar once it exists; titleRect() reads their geometry, so
    // it depends on the bar's resizeEvent having placed them.
    m_lights = new OnboardingTrafficLights(9, true);
    m_titleBar = new OnboardingWindowTitleBar(this);
    m_lights->setParent(m_titleBar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(new OnboardingPanelRule(this));
    if (!m_content)
        m_content = new QWidget;
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_content, 1);
    // Watching the content recuts its mask whenever it is moved or resized, not only when the
    // panel is.
    m_content->installEventFilter(this);
}

QFont OnboardingWindowPanel::titleFont() { return LatTheme::sans(11.5, QFont::Medium); }

QFont OnboardingWindowPanel::trailingFont()
{
    QFont font = LatTheme::mono(10, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

QRectF OnboardingWindowPanel::titleRect() const
{
    // The bar's rect moved into the panel's coordinates.
    return static_cast<OnboardingWindowTitleBar*>(m_titleBar)->titleRect().translated(m_titleBar->pos());
}

QRectF OnboardingWindowPanel::trailingRect() const
{
    const QRectF r = static_cast<OnboardingWindowTitleBar*>(m_titleBar)->trailingRect();
    // A null rect stays null rather than being translated, so callers can still test isNull().
    return r.isNull() ? r : r.translated(m_titleBar->pos());
}

void OnboardingWindowPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The panel's outline depends on its own size, so a resize of the panel recuts the content
    // too.
    clipContent();
}

bool OnboardingWindowPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        clipContent();
    return QWidget::eventFilter(watched, event);
}

void OnboardingWindowPanel::clipContent()
{
    // Content that reaches the bottom corners is cut to the panel's shape; the panel's
    // antialiased border, drawn above it, smooths the cut.
    if (!m_content || m_content->size().isEmpty())
        return;
    const QPainterPath shape
        = LatTheme::continuousRect(QRectF(rect()), cornerRadius).translated(-QPointF(m_content->pos()));
    // The polygon is rounded to whole pixels and intersected with the content's rect so the mask
    // never reaches past the content.
    m_content->setMask(QRegion(shape.toFillPolygon().toPolygon(), Qt::WindingFill) & QRegion(m_content->rect()));
}

// Logo mark

OnboardingLogoMark::OnboardingLogoMark(qreal height, const LatColor& color, QWidget* parent)
    : QWidget(parent), m_height(height), m_color(color)
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnAppearanceChange(this);
}

QList<QPair<QRectF, qreal>> OnboardingLogoMark::bars(qreal height)
{
    const qreal h = height;
    // At height 20: side bars 6.4 wide at 35% opacity, a centre bar 10 wide at full, gaps of 2.6,
    // 28 across in all (1.4 × height).
    const qreal gap = 0.13 * h;
    const qreal narrow = 0.32 * h;
    const qreal wide = 0.5 * h;
    return {
        {QRectF(0, 0, narrow, h), 0.35},
        {QRectF(narrow + gap, 0, wide, h), 1.0},
        {QRectF(narrow + gap + wide + gap, 0, narrow, h), 0.35},
    };
}

QSize OnboardingLogoMark::sizeHint() const { return {int(std::ceil(markWidth(m_height))), int(std::ceil(m_height))}; }

void OnboardingLogoMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF origin((width() - markWidth(m_height)) / 2, (height() - m_height) / 2);
    const QColor color = m_color;
    // Each bar is a continuous rect with a radius of 10% of the height, offset so the mark is
    // centred in the widget.
    for (const auto& [bar, opacity] : bars(m_height))
        p.fillPath(LatTheme::continuousRect(bar.translated(origin), 0.1 * m_height), withOpacity(color, opacity));
}
