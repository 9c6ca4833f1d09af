/*
 * Builds the Layout page's choice widgets: cards that pick the layout mode, round swatches that
 * pick the focus-ring colour, and a row that edits one screen-edge inset through a text field and
 * a stepper. Each picker reads its binding once to mark the starting choice and writes the binding
 * when a child is clicked. It marks the selection again only when its refresh() is called, so a
 * click never selects a child by itself. Cards and swatches are QAbstractButtons that paint
 * themselves and draw their own keyboard focus ring. Screen readers see them as checkable radio
 * buttons through a factory that every constructor asks to register. EdgeRow clamps only what it
 * shows to its stepper's range and hands whatever was typed or stepped to its binding.
 */
#include "SettingsWindow/LayoutPickers.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatFonts.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibility.h"
#include "Kit/LatSymbols.h"
#include "Platform/ReduceMotion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <limits>

namespace {

// A ring is wanted only when the widget has focus and its window's last focus change came from the
// keyboard, so focus gained by a mouse click draws none.
bool keyboardFocused(const QWidget* widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

// Always takes the Active group, so the ring keeps its full highlight colour while the window is
// in the background.
QColor focusRingColor(const QWidget* widget) { return widget->palette().color(QPalette::Active, QPalette::Highlight); }

// Marks only the checked flag as changed; a reader that hears the event asks the interface's
// state() again, which reports the button's isSelected().
void announceChecked(QWidget* widget)
{
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

// Accessibility

// A card or swatch: one of a set of choices, checked while selected. Neither is checkable
// itself, since a click must not select it: the picker does.
template <typename Button>
class ChoiceAccessible : public QAccessibleWidget
{
public:
    // `name` builds the spoken name from the button whenever no accessible name was set on the
    // widget.
    ChoiceAccessible(Button* button, QString (*name)(const Button*))
        : QAccessibleWidget(button, QAccessible::RadioButton), m_name(name)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return m_name(button());
        // Not the tool tip, Qt's stand-in for a missing description: a swatch's tip is its
        // name, which a reader would then say twice.
        if (t == QAccessible::Description)
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }
    // The button itself is not checkable, so checkable and checked are forced here from its
    // selection, which only its picker changes.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isSelected();
        return s;
    }
    // Press is listed first, ahead of the widget's own actions, so it is the default one.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        // A press goes through click(), so it takes the same path as a mouse click: the clicked
        // signal, then the picker writing its binding. A disabled button does nothing, and the
        // press never falls through to the base class.
        if (action == pressAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    Button* button() const { return static_cast<Button*>(widget()); }
    QString (*m_name)(const Button*);
};

// The card is read as its title followed by its detail, for example "Columns. Windows line up…".
QString cardName(const LayoutModeCard* card) { return card->title() + QStringLiteral(". ") + card->detail(); }
QString swatchName(const HighlightSwatch* swatch) { return HighlightColorPicker::name(swatch->highlightColor()); }

void installAccessibleFactory()
{
    // A function-local static, so the registration is built on the first call only, however many
    // cards, swatches and pickers are made.
    static const LatAccessibleRegistration registration{
        {"LayoutModeCard",
         [](QWidget* widget) -> QAccessibleInterface* {
             return new ChoiceAccessible<LayoutModeCard>(static_cast<LayoutModeCard*>(widget), cardName);
         }},
        {"HighlightSwatch",
         [](QWidget* widget) -> QAccessibleInterface* {
             return new ChoiceAccessible<HighlightSwatch>(static_cast<HighlightSwatch*>(widget), swatchName);
         }},
        {"LayoutModePicker", latAccessibleRole<QAccessible::Grouping>},
        {"HighlightColorPicker", latAccessibleRole<QAccessible::Grouping>},
    };
}

// Space clicks a QAbstractButton already; Return and keypad Enter click it too.
bool clickOnReturn(QAbstractButton* button, QKeyEvent* event)
{
    // The mask drops only the keypad flag, so keypad Enter counts, while Shift+Return or
    // Ctrl+Return is left to the base handler.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        button->click();
        event->accept();
        return true;
    }
    return false;
}

} // namespace

// Mode card

LayoutModeCard::LayoutModeCard(const QString& title, const QString& symbol, const QString& detail, bool isSelected,
                               QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_detail(detail)
    , m_selected(isSelected)
    , m_symbol(new LatSymbolView(symbol, 13, QFont::Normal, isSelected ? LatTheme::accent : LatTheme::muted))
    , m_indicator(new LatSymbolView(isSelected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), 13,
                                    QFont::Normal, isSelected ? LatTheme::accent : LatTheme::line))
{
    installAccessibleFactory();
    // Needed for the HoverEnter, HoverMove and HoverLeave events that event() turns into the hover
    // fill.
    setAttribute(Qt::WA_Hover);
    // Tab focus only: a mouse click does not focus the card, so clicking never brings up the
    // keyboard ring.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* titleText = new LatLabel(title, LatTheme::sans(13, QFont::Medium), LatTheme::ink);
    auto* detailText = new LatLabel(detail, LatTheme::sans(11.5, QFont::Normal), LatTheme::muted);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(m_symbol, 0, Qt::AlignVCenter);
    line->addWidget(titleText, 0, Qt::AlignVCenter);
    line->addStretch(1);
    line->addWidget(m_indicator, 0, Qt::AlignVCenter);
    column->addLayout(line);
    column->addWidget(detailText);
    column->addStretch(1);
    // The card takes every click; its pieces only draw.
    for (QWidget* piece : {static_cast<QWidget*>(m_symbol), static_cast<QWidget*>(titleText),
                           static_cast<QWidget*>(detailText), static_cast<QWidget*>(m_indicator)})
        piece->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every colour is read from the theme while painting, so a change of appearance only needs a
    // repaint.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void LayoutModeCard::setSelected(bool selected)
{
    // An unchanged selection returns early, so the accessibility announcement fires only on a real
    // change.
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_symbol->setColor(selected ? LatTheme::accent : LatTheme::muted);
    m_indicator->setName(selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
    m_indicator->setColor(selected ? LatTheme::accent : LatTheme::line);
    update();
    announceChecked(this);
}

bool LayoutModeCard::showsFocusRing() const { return keyboardFocused(this); }

void LayoutModeCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    // The hover fill shows only on an unselected card; a selected card keeps a 1.5 accent border
    // instead of the 1 line border.
    if (m_hovering && !m_selected)
        LatSurface::fill(p, r, cornerRadius, LatTheme::fillStrong);
    if (m_selected)
        LatSurface::strokeBorder(p, r, cornerRadius, LatTheme::accent, 1.5);
    else
        LatSurface::strokeBorder(p, r, cornerRadius, LatTheme::line, 1);
    if (showsFocusRing()) {
        // Inside the border, so that it shows on the selected card's accent edge too.
        const qreal inset = m_selected ? 1.5 : 1;
        // The inset matches the border width, 1.5 when selected and 1 otherwise, and the radius
        // shrinks by the same amount, so the ring follows the rounded corners just inside the
        // border.
        LatSurface::strokeBorder(p, r.adjusted(inset, inset, -inset, -inset), cornerRadius - inset,
                                 focusRingColor(this), LatTheme::focusRingWidth);
    }
}

bool LayoutModeCard::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    // Hover is true only while the pointer is inside the rounded shape, so the cut-off corners
    // neither highlight nor, through hitButton(), take clicks.
    case QEvent::HoverMove: setHovering(hitButton(static_cast<QHoverEvent*>(event)->position().toPoint())); break;
    case QEvent::HoverLeave: setHovering(false); break;
    default: break;
    }
    return QAbstractButton::event(event);
}

void LayoutModeCard::keyPressEvent(QKeyEvent* event)
{
    if (!clickOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

bool LayoutModeCard::hitButton(const QPoint& pos) const
{
    // The pixel's centre (+0.5) is tested against the same continuous rounded rect the border
    // uses.
    return LatTheme::continuousRect(QRectF(rect()), cornerRadius).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void LayoutModeCard::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    update();
}

// Mode picker

const QList<LayoutModePicker::Option>& LayoutModePicker::options()
{
    // The row order here is the card order: refresh() pairs m_cards[i] with options()[i]. The
    // texts are untranslated sources marked for extraction and are translated when the cards are
    // built.
    static const QList<Option> table{
        {LatSettings::LayoutMode::columns, QStringLiteral(QT_TRANSLATE_NOOP("LayoutPage", "Columns")),
         QStringLiteral("rectangle.split.3x1"),
         QStringLiteral(
             QT_TRANSLATE_NOOP("LayoutPage", "Windows line up side by side in a row and share the screen neatly."))},
        {LatSettings::LayoutMode::canvas, QStringLiteral(QT_TRANSLATE_NOOP("LayoutPage", "Canvas")),
         QStringLiteral("rectangle.3.group"),
         QStringLiteral(
             QT_TRANSLATE_NOOP("LayoutPage", "One long desk. Windows keep their own size; you slide the whole desk."))},
    };
    return table;
}

LayoutModePicker::LayoutModePicker(LatSettingsBinding<LatSettings::LayoutMode> selection, QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection))
{
    installAccessibleFactory();
    setAccessibleName(QCoreApplication::translate("LayoutPage", "Layout"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    const LatSettings::LayoutMode current = m_selection.get();
    for (const Option& option : options()) {
        auto* card = new LayoutModeCard(
            QCoreApplication::translate("LayoutPage", qPrintable(option.title)), option.symbol,
            QCoreApplication::translate("LayoutPage", qPrintable(option.detail)), option.mode == current);
        row->addWidget(card, 1, Qt::AlignTop);
        m_cards.append(card);
        const LatSettings::LayoutMode mode = option.mode;
        // A click only writes the binding; the card looks selected once the store's change comes
        // back through refresh().
        connect(card, &QAbstractButton::clicked, this, [this, mode] { m_selection.set(mode); });
    }
}

void LayoutModePicker::refresh()
{
    const LatSettings::LayoutMode current = m_selection.get();
    // This relies on one card per option, in the same order.
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setSelected(options()[i].mode == current);
}

// Swatch

HighlightSwatch::HighlightSwatch(LatSettings::HighlightColor color, bool isSelected, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color)
    , m_selected(isSelected)
    , m_ringProgress(isSelected ? 1 : 0)
    , m_animation(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(HighlightColorPicker::name(color));
    // Each animation step stores the progress and repaints; paintEvent() turns it into the
    // selection ring's opacity.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_ringProgress = v.toReal();
        update();
    });
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void HighlightSwatch::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The running animation is stopped and restarted from the current progress, so reversing
    // halfway, say at 0.4, fades back from 0.4 instead of jumping.
    m_animation->stop();
    const qreal target = selected ? 1 : 0;
    // A hidden swatch jumps straight to the target, since nobody could see the animation.
    if (isVisible()) {
        LatTheme::ease().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
        m_animation->setStartValue(m_ringProgress);
        m_animation->setEndValue(target);
        m_animation->start();
    } else {
        m_ringProgress = target;
        update();
    }
    announceChecked(this);
}

bool HighlightSwatch::showsFocusRing() const { return keyboardFocused(this); }

void HighlightSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Three nested circles: the outer focusRingRoom margin holds the keyboard ring, the ringRoom
    // gap holds the selection ring, and the coloured dot fills the rest.
    const QRectF frame = QRectF(rect()).adjusted(focusRingRoom, focusRingRoom, -focusRingRoom, -focusRingRoom);
    const QRectF dot = frame.adjusted(ringRoom, ringRoom, -ringRoom, -ringRoom);
    p.setPen(Qt::NoPen);
    p.setBrush(HighlightColorPicker::color(m_color));
    p.drawEllipse(dot);
    if (m_color == LatSettings::HighlightColor::accent) {
        // Follows the desktop: a small white ring stands for "whatever the system's accent is".
        const qreal r = 2.5;
        p.setPen(QPen(Qt::white, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(dot.center(), r, r);
    }
    if (m_ringProgress > 0) {
        QColor ring = LatTheme::ink;
        // The ink's own alpha is scaled by the progress, capped at 1 in case the easing
        // overshoots; at 0.5 the ring is drawn at half its usual opacity.
        ring.setAlphaF(ring.alphaF() * float(std::min<qreal>(m_ringProgress, 1)));
        const qreal w = 1.5;
        p.setPen(QPen(ring, w));
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen width, so the 1.5 stroke lies wholly inside the frame.
        p.drawEllipse(frame.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    }
    if (showsFocusRing()) {
        p.setPen(QPen(focusRingColor(this), LatTheme::focusRingWidth));
        p.setBrush(Qt::NoBrush);
        const qreal inset = LatTheme::focusRingWidth / 2;
        p.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}

void HighlightSwatch::keyPressEvent(QKeyEvent* event)
{
    if (!clickOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

bool HighlightSwatch::hitButton(const QPoint& pos) const
{
    const QRectF frame = QRectF(rect()).adjusted(focusRingRoom, focusRingRoom, -focusRingRoom, -focusRingRoom);
    const QPointF d = QPointF(pos) + QPointF(0.5, 0.5) - frame.center();
    // Only the circle of the frame counts as the button, so a click in the focus-ring margin or in
    // a corner of the square misses.
    return std::hypot(d.x(), d.y()) <= frame.width() / 2;
}

void HighlightSwatch::changeEvent(QEvent* event)
{
    // The accent swatch shows the desktop's accent, which arrives with the palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        update();
    QAbstractButton::changeEvent(event);
}

// Colour picker

HighlightColorPicker::HighlightColorPicker(LatSettingsBinding<LatSettings::HighlightColor> selection, QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection))
{
    installAccessibleFactory();
    setAccessibleName(QCoreApplication::translate("LayoutPage", "Color"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The swatches' focus-ring room takes part of the 7 between the selection rings.
    row->setSpacing(spacing - 2 * HighlightSwatch::focusRingRoom);
    const LatSettings::HighlightColor current = m_selection.get();
    // One swatch per colour case, in the order allCases() gives.
    for (const LatSettings::HighlightColor c : LatSettings::HighlightColor::allCases()) {
        auto* swatch = new HighlightSwatch(c, c == current);
        row->addWidget(swatch, 0, Qt::AlignVCenter);
        m_swatches.append(swatch);
        connect(swatch, &QAbstractButton::clicked, this, [this, c] { m_selection.set(c); });
    }
}

void HighlightColorPicker::refresh()
{
    const LatSettings::HighlightColor current = m_selection.get();
    for (HighlightSwatch* swatch : std::as_const(m_swatches))
        swatch->setSelected(swatch->highlightColor() == current);
}

std::optional<QColor> HighlightColorPicker::colorFromHex(const QString& hex)
{
    // The first character is skipped unchecked. Then 1 to 8 hex digits are required, which fits a
    // quint32 without overflow.
    static const QRegularExpression digits(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    const QString rest = hex.mid(1);
    if (!digits.match(rest).hasMatch())
        return std::nullopt;
    const quint32 value = rest.toUInt(nullptr, 16);
    // Only the low 24 bits are used. "#3366CC" gives red 0x33, green 0x66 and blue 0xCC; a short
    // "#FF" gives blue 0xFF; the top byte of an 8-digit value is dropped.
    return QColor::fromRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QColor HighlightColorPicker::color(LatSettings::HighlightColor c)
{
    if (const auto hex = c.hex())
        if (const auto parsed = colorFromHex(*hex))
            return *parsed;
    // A colour with no hex, or one that will not parse, falls back to the application palette's
    // highlight; this is how the accent swatch follows the desktop.
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

QString HighlightColorPicker::name(LatSettings::HighlightColor c)
{
    if (c == LatSettings::HighlightColor::accent)
        return QCoreApplication::translate("LayoutPage", "Accent color");
    // Apart from the accent, the name is the raw value with its first letter upper-cased and is
    // not translated.
    QString raw = c.rawValue();
    if (!raw.isEmpty())
        raw[0] = raw[0].toUpper();
    return raw;
}

// Edge row

EdgeRow::EdgeRow(const QString& title, const QString& symbol, LatSettingsBinding<qint64> value, QWidget* parent)
    : SettingsRow(title, {}, symbol, {}, nullptr, parent)
    , m_value(std::move(value))
    , m_field(new QLineEdit)
    , m_stepper(new LatStepper(0, ScreenEdges::maximum, 4, LatStepper::Metrics::compact))
{
    // A little tighter than a plain row, so the four edges read as one block.
    layout()->setContentsMargins(0, verticalPadding - verticalTrim, 0, verticalPadding - verticalTrim);

    m_field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_field->setFixedWidth(fieldWidth);
    m_field->setFont(LatTheme::sans(12, QFont::Normal));
    // No validator: "500" must reach the page, which clamps it, instead of being refused.
    m_field->setAccessibleName(title);
    m_stepper->setKeys(LatStepper::Keys::spinBox);
    m_stepper->setAccessibleName(title);
    auto* unit = new LatLabel(QStringLiteral("pt"), LatTheme::mono(11.5, QFont::Normal), LatTheme::muted);

    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    // The stepper's focus-ring room is part of the 8 before it.
    row->setSpacing(trailingSpacing);
    row->addWidget(m_field, 0, Qt::AlignVCenter);
    row->addWidget(unit, 0, Qt::AlignVCenter);
    // Negative spacing pulls the stepper left by its own focus-ring room, so its visible edge, not
    // its ring margin, sits trailingSpacing after the unit.
    row->addSpacing(-LatStepper::focusRingRoom);
    row->addWidget(m_stepper, 0, Qt::AlignVCenter);
    setTrailing(controls);

    // editingFinished fires on Return and on losing focus; commitField() then ignores text that
    // was never edited.
    connect(m_field, &QLineEdit::editingFinished, this, &EdgeRow::commitField);
    connect(m_stepper, &LatStepper::valueRequested, this, [this](qint64 next) {
        // The requested value is written unchanged, then shown as the binding read it back, so
        // whatever the store keeps is what the field and stepper display.
        m_value.set(next);
        showValue(m_value.get());
    });
    showValue(m_value.get());
}

std::optional<qint64> EdgeRow::parse(const QString& text, const QLocale& locale)
{
    // Blank text is no value at all, so the field goes back to the stored number.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The user's locale comes first, so group separators such as "1,000" in English parse; plain
    // C-locale digits are tried next.
    qint64 value = locale.toLongLong(trimmed, &ok);
    if (ok)
        return value;
    value = trimmed.toLongLong(&ok);
    if (ok)
        return value;
    // A whole number too long for qint64 still says which end the user means.
    static const QRegularExpression longNumber(QStringLiteral("^[+-]?[0-9]+$"));
    // An overlong whole number saturates to the qint64 extreme of its sign. "99999999999999999999"
    // becomes the maximum and the binding clamps it to the top of its range, instead of the typing
    // being thrown away.
    if (longNumber.match(trimmed).hasMatch())
        return trimmed.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                                    : std::numeric_limits<qint64>::max();
    return std::nullopt;
}

void EdgeRow::commitField()
{
    // Leaving a field that wasn't edited (Tab through the rows) writes nothing.
    if (!m_field->isModified())
        return;
    // Unparsable text writes nothing; the showValue() below still replaces it with the stored
    // value.
    if (const auto typed = parse(m_field->text(), locale()))
        m_value.set(*typed);
    // The binding's value, clamped or unchanged, replaces what was typed.
    showValue(m_value.get());
}

void EdgeRow::showValue(qint64 value)
{
    // The display is clamped to the stepper's range, so an out-of-range stored value shows as the
    // nearest bound and the store itself is left alone.
    const qint64 shown = std::clamp(value, m_stepper->minimum(), m_stepper->maximum());
    m_field->setText(locale().toString(shown)); // also clears isModified()
    m_stepper->setValue(shown);
}

void EdgeRow::refresh()
{
    // What the user is typing stays until they commit it.
    if (m_field->hasFocus() && m_field->isModified()) {
        m_stepper->setValue(std::clamp(m_value.get(), m_stepper->minimum(), m_stepper->maximum()));
        return;
    }
    showValue(m_value.get());
}

void EdgeRow::changeEvent(QEvent* event)
{
    // A locale change re-renders the number with the new locale's digits and separators.
    if (event->type() == QEvent::LocaleChange)
        refresh();
    SettingsRow::changeEvent(event);
}
