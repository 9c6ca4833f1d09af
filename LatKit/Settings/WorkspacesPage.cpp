/*
 * Builds the Workspaces settings page. At the top is an intro card whose drawn picture shows
 * stacked workspace rows. Below it is a group with the on/off toggle, a count row driven by a
 * custom up/down stepper, and the auto-create toggle. The stepper never sets its own value: it
 * emits valueRequested, the page writes the count into the shared settings store, and the store's
 * settingsDidChange calls refresh(). refresh() then pushes the count into the text, the stepper
 * and the picture, and dims the lower block while workspaces are off. One factory, registered
 * once, gives both custom widgets their accessibility interfaces.
 */
#include "Settings/WorkspacesPage.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatSymbols.h"
#include "Platform/ReduceMotion.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

// Every string here is translated under the one "WorkspacesPage" context, whichever class asks for
// it.
QString tr_(const char* text) { return QCoreApplication::translate("WorkspacesPage", text); }

QColor withAlpha(QColor color, qreal alpha)
{
    // Scales the colour's existing alpha instead of replacing it: a colour at 0.8 with alpha 0.5
    // ends at 0.4.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

QColor white(qreal alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }
QColor black(qreal alpha) { return QColor::fromRgbF(0, 0, 0, float(alpha)); }

// Read afresh at each call, so a change of the reduce-motion setting applies from the next
// setState().
bool motionAllowed() { return !LatReduceMotionService::shared().isOn(); }

// A soft shadow under `shape`: layers of the shape grown from half the radius inside to the
// radius outside, each faint enough that the inside adds up to `opacity`, so the edge fades.
void paintShadow(QPainter& p, const QRectF& rect, qreal cornerRadius, qreal opacity, qreal radius, QPointF offset)
{
    constexpr int layers = 6;
    // Sets each layer's opacity so the six stacked layers compound to `opacity`, since 1 - (1 -
    // each)^6 = opacity. For 0.45, each is about 0.095.
    const qreal each = 1 - std::pow(1 - opacity, 1.0 / layers);
    const QRectF base = rect.translated(offset);
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < layers; ++i) {
        // Steps evenly from -radius/2 to +radius. With radius 6 the grow values are -3, -1.2, 0.6,
        // 2.4, 4.2 and 6.
        const qreal grow = -radius / 2 + (1.5 * radius) * i / (layers - 1);
        const QRectF r = base.adjusted(-grow, -grow, grow, grow);
        // A negative grow can shrink a small rect to nothing; that layer is skipped rather than
        // drawn inverted.
        if (r.width() <= 0 || r.height() <= 0)
            continue;
        // The corner radius grows and shrinks with the layer but is never allowed below 0.
        p.fillPath(LatTheme::continuousRect(r, std::max<qreal>(0, cornerRadius + grow)), black(each));
    }
    p.restore();
}

// MARK: Accessibility

// Drawn only: a screen reader passes it by.
class IllustrationAccessible : public QAccessibleWidget
{
public:
    explicit IllustrationAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Only the invisible flag is added; focus, disabled and the rest still come from the base
        // state.
        s.invisible = true;
        return s;
    }
};

// Presents the stepper as a spin box with a value interface. Reads come from the widget. Every
// change asked for by assistive technology goes out as valueRequested, stepUp() or stepDown(), so
// the value still passes through the settings store.
class StepperAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit StepperAccessible(WorkspaceCountStepper* stepper) : QAccessibleWidget(stepper, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Hands out the value interface; every other interface type falls back to the widget's
        // defaults.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(stepper()->value());
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        QStringList names;
        // Increase and decrease are offered only while the stepper is enabled and that step is
        // possible. At either end of the range the matching action drops out of the list.
        if (stepper()->isEnabled()) {
            if (stepper()->canIncrement())
                names << increaseAction();
            if (stepper()->canDecrement())
                names << decreaseAction();
        }
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        // A disabled stepper ignores every action, including the base class's own actions.
        if (!stepper()->isEnabled())
            return;
        if (action == increaseAction())
            stepper()->stepUp();
        else if (action == decreaseAction())
            stepper()->stepDown();
        else
            QAccessibleWidget::doAction(action);
    }

    QVariant currentValue() const override { return stepper()->value(); }
    void setCurrentValue(const QVariant& value) override
    {
        if (!stepper()->isEnabled())
            return;
        // Clamps into [minimum, maximum] before comparing. A request above maximum becomes
        // maximum, and if that is already the value nothing is emitted. The shown value changes
        // only after the page calls setValue.
        const qint64 wanted
            = std::clamp<qint64>(value.toLongLong(), WorkspaceCountStepper::minimum, WorkspaceCountStepper::maximum);
        if (wanted != stepper()->value())
            emit stepper()->valueRequested(wanted);
    }
    QVariant maximumValue() const override { return WorkspaceCountStepper::maximum; }
    QVariant minimumValue() const override { return WorkspaceCountStepper::minimum; }
    QVariant minimumStepSize() const override { return 1; }

private:
    WorkspaceCountStepper* stepper() const { return static_cast<WorkspaceCountStepper*>(widget()); }
};

QAccessibleInterface* workspacesAccessibleFactory(const QString& className, QObject* object)
{
    // Returning nullptr for any other object lets Qt fall back to its other factories and its
    // default interfaces.
    if (!object || !object->isWidgetType())
        return nullptr;
    // Matches on the meta-object class name; each static_cast relies on that name belonging to the
    // matching class.
    if (className == QLatin1String("WorkspaceRowsIllustration"))
        return new IllustrationAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("WorkspaceCountStepper"))
        return new StepperAccessible(static_cast<WorkspaceCountStepper*>(object));
    return nullptr;
}

void installAccessibleFactory()
{
    // The function-local static installs the factory only once, however many illustrations and
    // steppers call this from their constructors.
    static const bool installed = [] {
        QAccessible::installFactory(workspacesAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

// MARK: - Mock window

void paintWorkspacesWindow(QPainter& p, const QRectF& rect, bool focused, int hue, bool outlined, bool dimmed,
                           bool showsBody)
{
    // Draws a miniature window: a shadow, a body clipped to the rounded shape, a title bar with
    // three lights, optional text lines, an optional dimming layer, and finally a border. An empty
    // rect draws nothing.
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    constexpr qreal radius = 5;
    const bool dark = LatAppearance::shared().isDark();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // A focused window casts a deeper, wider shadow (0.45 over 6 against 0.25 over 3), both 2
    // points down.
    paintShadow(p, rect, radius, focused ? 0.45 : 0.25, focused ? 6 : 3, QPointF(0, 2));

    const QPainterPath shape = LatTheme::continuousRect(rect, radius);
    p.save();
    // Clips the square fills of the bar, lines and dimming layer to the rounded corners. The inner
    // save/restore lifts this clip before the border is drawn.
    p.setClipPath(shape, Qt::IntersectClip);
    const QColor surface = dark ? (focused ? QColor(53, 52, 50) : QColor(40, 39, 37))
                                : (focused ? QColor(251, 251, 250) : QColor(230, 228, 224));
    p.fillRect(rect, surface);

    // Title bar: three lights 3.5 across, 2.5 apart, 5 in from the left.
    const QRectF bar(rect.left(), rect.top(), rect.width(), std::min<qreal>(10, rect.height()));
    // The bar is 10 high, or the whole rect if the rect is shorter than that.
    p.fillRect(bar, dark ? white(0.05) : black(0.035));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        // Focused windows use the theme's three traffic-light colours and others a neutral grey.
        // Lights repeat every 6, so the third one starts 17 from the left.
        p.setBrush(focused ? QColor(LatTheme::trafficLights[size_t(i)]) : (dark ? white(0.18) : black(0.15)));
        p.drawEllipse(QRectF(bar.left() + 5 + i * (3.5 + 2.5), bar.center().y() - 1.75, 3.5, 3.5));
    }

    if (showsBody) {
        const QColor lineColor = dark ? white(0.08) : black(0.07);
        qreal y = bar.bottom() + 6;
        for (int line = 0; line < 4; ++line) {
            const qreal trailing = ((7 * line + 5 * hue) % 18 + 18) % 18 + 6;
            const QRectF text(rect.left() + 6, y, rect.width() - 12 - trailing, 3);
            // A line is skipped when the rect is too narrow or the line would cross the bottom
            // edge. y still advances by 7 (3 high plus a 4 gap) for each of the four lines.
            if (text.width() > 0 && text.bottom() <= rect.bottom())
                p.fillPath(LatTheme::capsule(text), lineColor);
            y += 3 + 4;
        }
    }
    if (dimmed)
        p.fillRect(rect, black(0.38));
    p.restore();

    // Only a focused window that asks for an outline gets the 1.5 accent border; every other case
    // gets a thin dark edge. Both are drawn after the clip is restored.
    if (focused && outlined)
        LatSurface::strokeBorder(p, rect, radius, LatTheme::panelAccent, 1.5);
    else
        LatSurface::strokeBorder(p, rect, radius, black(0.25), 0.5);
    p.restore();
}

// MARK: - Illustration

WorkspaceRowsIllustration::WorkspaceRowsIllustration(QWidget* parent)
    : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    // Registers the accessibility factory before anything can ask for this widget's interface.
    installAccessibleFactory();
    // Fixed to frameSize, because setState and paintEvent lay everything out against that size
    // rather than the widget's geometry.
    setFixedSize(frameSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // One 0..1 animation drives every row. On each tick, each row's y and opacity move linearly
    // from `from` to `to` by the eased value, so all rows start and finish together.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const qreal t = v.toReal();
        for (Row& row : m_rows) {
            row.current.y = row.from.y + (row.to.y - row.from.y) * t;
            row.current.opacity = row.from.opacity + (row.to.opacity - row.from.opacity) * t;
        }
        update();
    });
    // An eased curve may stop a hair short of its end; land on it exactly.
    connect(m_animation, &QVariantAnimation::finished, this, &WorkspaceRowsIllustration::land);
    // Colours are chosen at paint time, so an appearance change only needs a repaint.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    // Places the rows from the initial member values straight away, with no animation.
    setState(m_count, m_enabled, false);
}

int WorkspaceRowsIllustration::rowsFor(qint64 count, bool enabled)
{
    // Turned off, the picture shows a single row. Otherwise it shows one row per workspace,
    // clamped to 1..maximumRows, so a count of 0 still shows one row.
    if (!enabled)
        return 1;
    return int(std::clamp<qint64>(count, 1, maximumRows));
}

QString WorkspaceRowsIllustration::labelFor(qint64 count, bool enabled)
{
    // For a count of 3 this gives "Workspace 1 / 3"; turned off it gives "One row".
    return enabled ? tr_("Workspace 1 / ") + QString::number(count) : tr_("One row");
}

QString WorkspaceRowsIllustration::extraFor(qint64 count, bool enabled)
{
    // From 5 workspaces up, gives the count beyond 4 as "+n", so 7 gives "+3". Otherwise it
    // returns an empty string, which paintEvent takes as nothing to draw.
    if (!enabled || count < 5)
        return {};
    return QStringLiteral("+") + QString::number(count - 4);
}

qreal WorkspaceRowsIllustration::tileWidth(int row, int tile)
{
    // Cycles four widths, shifted by the row index, so every row holds the same widths in a
    // different order. Row 1, for example, starts with 26.
    static constexpr qreal widths[] = {34, 26, 42, 30};
    return widths[(row + tile) % 4];
}

// The top row is the tall one with mock windows; every other row is an 11-high strip.
qreal WorkspaceRowsIllustration::rowHeight(int row) { return row == 0 ? 30 : 11; }

bool WorkspaceRowsIllustration::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

void WorkspaceRowsIllustration::setState(qint64 count, bool enabled, bool animated)
{
    m_count = count;
    m_enabled = enabled;
    const int rows = rowsFor(count, enabled);

    // Where the rows stand once it is done: stacked 6 apart, the stack centred below the
    // 14 kept free at the top.
    qreal stackHeight = rowSpacing * (rows - 1);
    for (int r = 0; r < rows; ++r)
        stackHeight += rowHeight(r);
    qreal y = topInset + (frameSize.height() - topInset - stackHeight) / 2;
    // Tops are computed for all maximumRows rows, hidden ones included, by continuing the stack
    // below the last shown row. A row that appears later therefore already has its place.
    std::array<qreal, maximumRows> tops{};
    for (int r = 0; r < maximumRows; ++r) {
        tops[size_t(r)] = y;
        y += rowHeight(r) + rowSpacing;
    }

    // Stopping first freezes the rows wherever a running move left them. Since `current` becomes
    // the new start, a change in mid-flight carries on from there instead of jumping.
    m_animation->stop();
    // Animates only when asked to, while visible, and with motion allowed; in every other case
    // each row is given its target and land() jumps there.
    const bool moving = animated && isVisible() && motionAllowed();
    for (int r = 0; r < maximumRows; ++r) {
        Row& row = m_rows[size_t(r)];
        const bool shown = r < rows;
        // `from` is reset to the current place for every row. A hidden row whose target is already
        // transparent keeps that target, so a row that is gone or already leaving is not sent up a
        // second time.
        row.from = row.current;
        if (!moving) {
            row.to = {tops[size_t(r)], shown ? 1.0 : 0.0};
            continue;
        }
        if (shown) {
            // A row that isn't there yet comes down from 6 above its place.
            if (row.current.opacity <= 0)
                row.from.y = tops[size_t(r)] - slide;
            // A row caught partway through leaving keeps its current y as its start and slides
            // straight back to its place.
            row.to = {tops[size_t(r)], 1};
        } else if (row.to.opacity > 0) {
            // It was staying; now it leaves upwards from where it is.
            row.to = {row.current.y - slide, 0};
        }
    }
    if (!moving) {
        land();
        return;
    }
    // The curve and duration come from the theme's ease and are set again before each start.
    LatTheme::ease().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->start();
}

void WorkspaceRowsIllustration::land()
{
    // Snaps every row to its target and makes that the start of any later move. It runs at the end
    // of each animation, for unanimated changes, and when the widget is hidden in mid-move.
    for (Row& row : m_rows)
        row.from = row.current = row.to;
    update();
}

void WorkspaceRowsIllustration::hideEvent(QHideEvent* event)
{
    // Nothing runs while nobody sees it; it shows the end state when it comes back.
    if (isAnimating()) {
        // stop() does not emit finished, so land() is called directly to reach the end state.
        m_animation->stop();
        land();
    }
    QWidget::hideEvent(event);
}

void WorkspaceRowsIllustration::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(frameSize));
    // Draws the panel, then clips to its rounded outline so shifted rows that overhang are cut at
    // the panel's edge.
    LatSurface::paintPanel(p, area, cornerRadius);
    p.setClipPath(LatTheme::continuousRect(area, cornerRadius));

    // Every row holds the same four widths, so the rows are equally wide.
    qreal rowWidth = tileSpacing * 3;
    for (int w = 0; w < 4; ++w)
        rowWidth += tileWidth(0, w);
    const qreal left = (area.width() - rowWidth) / 2;

    for (int r = 0; r < maximumRows; ++r) {
        const Place& place = m_rows[size_t(r)].current;
        // Rows faded out completely are skipped, and opacity is capped at 1.
        if (place.opacity <= 0)
            continue;
        p.setOpacity(std::min<qreal>(place.opacity, 1));
        const qreal height = rowHeight(r);
        // The centred block is then shifted per row, even rows 4 to the left and odd rows 10 to
        // the right, which staggers the stack.
        qreal x = left + (r % 2 == 0 ? -4 : 10);
        for (int w = 0; w < 4; ++w) {
            const QRectF tile(x, place.y, tileWidth(r, w), height);
            // Only the top row draws mock windows, with the second tile focused and outlined and
            // each tile's index as its hue. Lower rows are flat strips whose white drops by 0.025
            // per row: 0.135 on row 1 and 0.11 on row 2.
            if (r == 0)
                paintWorkspacesWindow(p, tile, w == 1, w, true, false, false);
            else
                p.fillPath(LatTheme::continuousRect(tile, 2.5), white(0.16 - 0.025 * r));
            x += tile.width() + tileSpacing;
        }
        // The marker stands against the row's own place, not its shifted tiles.
        const qreal markerHeight = r == 0 ? 16 : 8;
        // A bar 2 wide, 14 left of the unshifted row start, centred on the row's height. For the
        // 30-high top row, the 16-high marker starts 7 below the row's top.
        const QRectF marker(left - 14, place.y + (height - markerHeight) / 2, 2, markerHeight);
        p.fillPath(LatTheme::capsule(marker), r == 0 ? QColor(LatTheme::panelAccent) : white(0.2));
    }
    // Restores full opacity so the header text is never drawn faded by the last row's opacity.
    p.setOpacity(1);

    const QFont font = LatTheme::mono(8.5, QFont::Medium);
    const QFontMetricsF fm(font);
    p.setFont(font);
    // The header line sits 9 from the top, inset 10 on each side. When there is an extra count, it
    // is right-aligned in the accent colour and the label's room shrinks by its width plus 6, so
    // the elided label never runs under it.
    QRectF line(10, 9, area.width() - 20, fm.height());
    const QString extra = extraFor(m_count, m_enabled);
    if (!extra.isEmpty()) {
        p.setPen(QColor(LatTheme::panelAccent));
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, extra);
        line.setRight(line.right() - fm.horizontalAdvance(extra) - 6);
    }
    p.setPen(QColor(LatTheme::panelMuted));
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(labelFor(m_count, m_enabled), Qt::ElideRight, line.width()));
}

// MARK: - Stepper

WorkspaceCountStepper::WorkspaceCountStepper(QWidget* parent) : QWidget(parent)
{
    // Registers the accessibility factory, shared with the illustration, before any interface can
    // be requested.
    installAccessibleFactory();
    // Tab reaches it; a click leaves the focus where it was, as the switches do.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

// The body plus focusRingRoom on every side, which leaves space for the focus ring drawn just
// outside the body.
QSize WorkspaceCountStepper::sizeHint() const { return bodySize + QSize(2 * focusRingRoom, 2 * focusRingRoom); }

void WorkspaceCountStepper::setValue(qint64 value)
{
    // Equal values return early, so a refresh that didn't change the count sends no repaint and no
    // accessibility value event.
    if (value == m_value)
        return;
    m_value = value;
    update();
    // Tells assistive technology the new value after the value has been stored.
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
}

// From outside the range, the arrow pointing back in goes to the nearest end.
qint64 WorkspaceCountStepper::incremented() const { return m_value < minimum ? minimum : m_value + 1; }

// The mirror of incremented(): from any value above maximum, down goes straight to maximum rather
// than to value - 1.
qint64 WorkspaceCountStepper::decremented() const { return m_value > maximum ? maximum : m_value - 1; }

void WorkspaceCountStepper::stepUp()
{
    // Emits a request and leaves the value unchanged; the shown value follows only once the page
    // calls setValue.
    if (isEnabled() && canIncrement())
        emit valueRequested(incremented());
}

void WorkspaceCountStepper::stepDown()
{
    if (isEnabled() && canDecrement())
        emit valueRequested(decremented());
}

namespace {
QRectF stepperBody(const QWidget* w)
{
    // Centres the body in the widget, so any extra room (the focus-ring margin or a larger size
    // set by a layout) is split evenly.
    const QSizeF size(WorkspaceCountStepper::bodySize);
    return QRectF(QPointF((w->width() - size.width()) / 2, (w->height() - size.height()) / 2), size);
}
} // namespace

QRect WorkspaceCountStepper::upRect() const
{
    const QRectF body = stepperBody(this);
    // The top half of the body, widened to whole pixels; it clips the pressed highlight.
    return QRectF(body.left(), body.top(), body.width(), body.height() / 2).toAlignedRect();
}

QRect WorkspaceCountStepper::downRect() const
{
    const QRectF body = stepperBody(this);
    // The bottom half, starting at the body's middle, likewise aligned to whole pixels.
    return QRectF(body.left(), body.center().y(), body.width(), body.height() / 2).toAlignedRect();
}

void WorkspaceCountStepper::keyPressEvent(QKeyEvent* event)
{
    // Any modifier other than the keypad one passes the key on, so Shift+Up and similar keys reach
    // the parent while the keypad arrows still step.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        stepUp();
        event->accept();
        return;
    case Qt::Key_Down:
        stepDown();
        event->accept();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void WorkspaceCountStepper::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The arrow acts as it goes down, like the system's steppers.
    const QPointF pos = event->position();
    const QRectF body = stepperBody(this);
    // Presses beyond the focus-ring margin are ignored and go to the parent. Presses inside the
    // margin count, and the half is chosen by the body's middle, so a press just above the body is
    // an up press.
    if (!body.adjusted(-focusRingRoom, -focusRingRoom, focusRingRoom, focusRingRoom).contains(pos)) {
        event->ignore();
        return;
    }
    m_pressed = pos.y() < body.center().y() ? Half::up : Half::down;
    update();
    if (m_pressed == Half::up)
        stepUp();
    else
        stepDown();
    event->accept();
}

void WorkspaceCountStepper::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release clears the highlight. Nothing repeats while the button is held, because the step
    // already happened on the press.
    m_pressed = Half::none;
    update();
    event->accept();
}

void WorkspaceCountStepper::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void WorkspaceCountStepper::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void WorkspaceCountStepper::changeEvent(QEvent* event)
{
    // A disabled widget gets no mouse events, so without this reset a press held while the stepper
    // is disabled would leave its highlight on.
    if (event->type() == QEvent::EnabledChange) {
        m_pressed = Half::none;
        update();
    }
    QWidget::changeEvent(event);
}

void WorkspaceCountStepper::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Disabling dims everything here, chevrons included; the focus ring sets the opacity back to 1
    // further down.
    if (!isEnabled())
        p.setOpacity(LatTheme::disabledOpacity);
    constexpr qreal radius = 5;
    const QRectF body = stepperBody(this);
    const QPainterPath shape = LatTheme::continuousRect(body, radius);
    p.fillPath(shape, QColor(LatTheme::chip));
    if (m_pressed != Half::none) {
        p.save();
        // Fills the rounded shape clipped to the pressed half, so the highlight follows the body's
        // outer corners.
        p.setClipRect(m_pressed == Half::up ? upRect() : downRect());
        p.fillPath(shape, QColor(LatTheme::fillStrong));
        p.restore();
    }
    LatSurface::strokeBorder(p, body, radius, LatTheme::line);
    // A 1-high divider across the middle, inset 3 from each side.
    p.fillRect(QRectF(body.left() + 3, body.center().y() - 0.5, body.width() - 6, 1), LatTheme::lineSoft);

    // Two chevrons 6 wide and 3 high, each in the middle of its half; an arrow that can't move
    // is faint.
    auto chevron = [&](const QRectF& half, bool up, bool active) {
        // Each chevron's tip sits 1.5 from its centre and its ends 1.5 on the other side. The
        // centre is moved 0.5 toward the divider, down for up and up for down, which draws the
        // pair closer together.
        const QPointF c = half.center() + QPointF(0, up ? 0.5 : -0.5);
        QPainterPath path;
        const qreal dy = up ? 1.5 : -1.5;
        path.moveTo(c.x() - 3, c.y() + dy);
        path.lineTo(c.x(), c.y() - dy);
        path.lineTo(c.x() + 3, c.y() + dy);
        QColor ink = active ? QColor(LatTheme::ink) : withAlpha(LatTheme::muted, 0.5);
        p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    chevron(QRectF(body.left(), body.top(), body.width(), body.height() / 2), true, canIncrement());
    chevron(QRectF(body.left(), body.center().y(), body.width(), body.height() / 2), false, canDecrement());

    // As on the switches: only while the focus came by keyboard.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setOpacity(1);
        // Drawn at full opacity even when disabled, one unit outside the body, in the palette's
        // active highlight colour.
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), LatTheme::focusRingWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(LatTheme::continuousRect(body.adjusted(-1, -1, 1, 1), radius + 1));
    }
}

// MARK: - Page

QString WorkspacesPage::bodyText(LatSettings::ModKey modKey, qint64 count)
{
    // With a count of 5 the shortcut range reads as the modifier's symbol followed by "1…5". The
    // count is used as stored, without any clamping.
    return tr_("Each workspace is its own row of windows, stacked one above the other. Jump between them with ")
           + modKey.symbol() + QStringLiteral(" 1\u2026") + QString::number(count)
           + tr_(", and add \u21E7 to take the focused window along. They live inside one macOS Space, so switching "
                 "is instant.");
}

WorkspacesPage::WorkspacesPage(QWidget* parent) : SettingsPage(SettingsSection::workspaces, Scrolls::yes, parent)
{
    // Builds the card, then the group, then connects the stepper to the store and calls refresh()
    // once, so every control starts from the stored settings.
    LatSettingsStore& store = LatSettingsStore::shared();

    // Intro card: the picture beside the title and body.
    auto* card = new QWidget;
    auto* cardLayout = new QHBoxLayout(card);
    cardLayout->setContentsMargins(12, 12, 12, 12);
    cardLayout->setSpacing(20);
    m_illustration = new WorkspaceRowsIllustration;
    cardLayout->addWidget(m_illustration, 0, Qt::AlignVCenter);
    QFont titleFont = LatTheme::sans(16, QFont::Medium);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    m_title = new LatText(tr_("A row per task"), titleFont, LatTheme::ink);
    m_body = new LatText({}, LatTheme::sans(12.5, QFont::Normal), LatTheme::muted);
    m_body->setLineSpacing(2.5);
    auto* texts = new QWidget;
    auto* textsLayout = new QVBoxLayout(texts);
    textsLayout->setContentsMargins(0, 0, 0, 0);
    textsLayout->setSpacing(8);
    // The stretches above and below centre the title and body vertically beside the picture.
    textsLayout->addStretch(1);
    textsLayout->addWidget(m_title);
    textsLayout->addWidget(m_body);
    textsLayout->addStretch(1);
    cardLayout->addWidget(texts, 1);
    latCard(card, 18);
    addContent(card);

    // The group.
    auto* group = new SettingsGroup(tr_("Workspaces"));
    m_enabledRow = new SettingsToggleRow(tr_("Virtual workspaces"), tr_("Stack several rows on each display"),
                                         QStringLiteral("square.stack.3d.up"));
    // The toggle reads and writes virtualWorkspacesEnabled through the store binding; the page
    // itself only reacts to the change in refresh().
    m_enabledRow->bind(store.binding(&LatSettings::virtualWorkspacesEnabled));

    m_countText = new LatText({}, LatTheme::mono(14, QFont::Medium), LatTheme::ink);
    m_countText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_countText->setMinimumWidth(18);
    m_stepper = new WorkspaceCountStepper;
    m_stepper->setAccessibleName(tr_("Number of workspaces"));
    m_stepper->setAccessibleDescription(tr_("Rows you can reach with the workspace shortcuts"));
    auto* countControls = new QWidget;
    auto* countLayout = new QHBoxLayout(countControls);
    countLayout->setContentsMargins(0, 0, 0, 0);
    countLayout->setSpacing(10);
    countLayout->addWidget(m_countText, 0, Qt::AlignVCenter);
    countLayout->addWidget(m_stepper, 0, Qt::AlignVCenter);
    m_countRow = new SettingsRow(tr_("Number of workspaces"), tr_("Rows you can reach with the workspace shortcuts"),
                                 QStringLiteral("number"), {}, countControls);

    m_autoCreateRow = new SettingsToggleRow(tr_("Create workspaces automatically"),
                                            tr_("Moving past the last workspace adds a new one"),
                                            QStringLiteral("plus.square.on.square"));
    m_autoCreateRow->bind(store.binding(&LatSettings::createWorkspacesAutomatically));

    // The count and auto-create rows share one block so a single fade can dim both while
    // workspaces are off; the toggle stays outside the block.
    m_block = new QWidget;
    auto* blockLayout = new QVBoxLayout(m_block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(0);
    blockLayout->addWidget(m_countRow);
    blockLayout->addWidget(new SettingsDivider);
    blockLayout->addWidget(m_autoCreateRow);
    group->addRows({m_enabledRow, m_block});
    addContent(group);

    // The request goes into the store. The store's settingsDidChange then calls refresh(), which
    // is what finally shows the new count on the stepper and the text.
    connect(m_stepper, &WorkspaceCountStepper::valueRequested, this, [](qint64 count) {
        LatSettingsStore::shared().update([&](LatSettings& s) { s.virtualWorkspaceCount = count; });
    });
    // Made once the block is filled; the refresh() call below sets its first dimmed state.
    m_blockFade = new SettingsDisabledFade(m_block);
    connect(&store, &LatSettingsStore::settingsDidChange, this, &WorkspacesPage::refresh);
    refresh();
}

qreal WorkspacesPage::blockOpacity() const { return m_blockFade->opacity(); }

void WorkspacesPage::refresh()
{
    const LatSettings& s = LatSettingsStore::shared().settings();
    // Moves only while the page is on screen; a page being built starts in place.
    const bool animated = isVisible();
    const qint64 count = s.virtualWorkspaceCount;
    const bool enabled = s.virtualWorkspacesEnabled;

    m_body->setText(bodyText(s.modKey, count));
    m_countText->setText(QString::number(count));
    m_stepper->setValue(count);
    // The illustration is told only about real changes of count or enabled. setState always stops
    // and restarts the motion, so this keeps unrelated setting changes from disturbing it.
    if (count != m_illustration->count() || enabled != m_illustration->workspacesEnabled())
        m_illustration->setState(count, enabled, animated);
    // Dims the block while workspaces are off, fading only when the page is visible.
    m_blockFade->setDimmed(!enabled, animated);
}

// Returns a new page without a parent; whoever receives it has to parent it or delete it.
QWidget* latWorkspacesPage() { return new WorkspacesPage; }
