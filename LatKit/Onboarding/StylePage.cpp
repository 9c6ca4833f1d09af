/*
 * Builds the onboarding page where the user picks new-window width, gaps, animation speed,
 * shortcut key and trackpad swipe, beside a live preview of tiled windows and a shortcut sheet.
 * The controls never update each other directly: each writes its value into LatSettingsStore, and
 * the store's settingsChanged signal runs refresh, which pushes the stored settings back into
 * every picker, note, sheet and the strip's Params. StyleWidthPicker owns its StyleWidthCards,
 * decides which is selected, and drives each card's look through an emphasis value that follows
 * one sliding highlight position. A ticker periodically moves the strip's focus so the preview
 * keeps scrolling. The constructor must build the controls and the preview before connecting to
 * the store and calling refresh, because refresh dereferences all of their pointers.
 */
#include "Onboarding/StylePage.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatHairline.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Onboarding/HowItWorksDemos.h"
#include "Onboarding/OnboardingControls.h"
#include "Onboarding/OnboardingDecorations.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingPanels.h"
#include "Onboarding/OnboardingShortcutSheet.h"
#include "Onboarding/OnboardingText.h"
#include "Onboarding/StripIllustration.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

using ModKey = LatSettings::ModKey;
using PaddingPreset = LatSettings::PaddingPreset;
using AnimationSpeed = LatSettings::AnimationSpeed;

// A case as its plain enumeration value: what the chip pickers carry.
template <typename Enumeration>
int raw(Enumeration value)
{
    // Converts through the enumeration's nested Value type to a plain int, the same form the chip
    // options are built from, so a picker's selection and a setting compare equal.
    return int(typename Enumeration::Value(value));
}

QColor withAlpha(QColor color, qreal alpha)
{
    // Scales the colour's existing alpha instead of replacing it: an opaque ink with alpha 0.22
    // ends at 0.22, but an ink already at 0.5 would end at 0.11.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// A width card to a screen reader: one of three choices, checked and selected while selected.
// The card isn't checkable itself, since the store decides what is selected.
class WidthCardAccessible : public QAccessibleWidget
{
public:
    // Exposes the card with the radio button role, so a screen reader treats the three cards as
    // one choice.
    explicit WidthCardAccessible(StyleWidthCard* card) : QAccessibleWidget(card, QAccessible::RadioButton) {}

    // Checked and selected both follow the card's own isSelected, which the picker sets;
    // setSelected announces the change, and the reader then reads these values.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = card()->isSelected();
        s.selectable = true;
        s.selected = card()->isSelected();
        return s;
    }
    // The press action is listed first, ahead of whatever the base widget offers.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            // A disabled card swallows the press without clicking and without falling through to
            // the base action.
            if (card()->isEnabled())
                card()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    StyleWidthCard* card() const { return static_cast<StyleWidthCard*>(widget()); }
};

// The function-local static is built on the first call only, so whichever card or picker is
// constructed first installs both factories and later calls do nothing.
void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"StyleWidthCard", latAccessible<WidthCardAccessible, StyleWidthCard>},
        {"StyleWidthPicker", latAccessibleRole<QAccessible::Grouping>},
    };
}

// The left column: its rows with hairlines between them (in the layout) and one more laid over
// its top edge.
class ControlsColumn : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Only the hairline over the top edge is painted here; those between rows are separate
    // LatHairline widgets added by addRow.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        LatSurface::fillHairline(p, QRectF(0, 0, width(), 1), LatTheme::line);
    }
};

} // namespace

// Width card

StyleWidthCard::StyleWidthCard(const StyleWidthOption& option, QWidget* parent)
    : LatHoverButton(parent), m_option(option)
{
    installAccessibleFactory();
    setFont(labelFont());
    // "Half width": the fraction in words.
    setAccessibleName(onboardingSpokenText(option.label + QStringLiteral(" width")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The same font is set on the card and measured in sizeHint, so the hint matches what paintEvent
// draws while the font stays unchanged.
QFont StyleWidthCard::labelFont() { return LatTheme::sans(12, QFont::Medium); }

QRectF StyleWidthCard::barRect(const QRectF& glyph, double value)
{
    // The bar sits 2 in from the glyph's left, top and bottom, and its length is value × 22 with a
    // floor of 4: 0.5 gives 11, 0.66 gives 14.52, 1.0 gives 22.
    return {glyph.left() + 2, glyph.top() + 2, std::max(value * 22, 4.0), glyph.height() - 4};
}

QSize StyleWidthCard::sizeHint() const
{
    const qreal label = QFontMetricsF(labelFont()).horizontalAdvance(m_option.label);
    // The content and a little room on each side, so the border never touches it.
    return {int(std::ceil(glyphSize.width() + spacing + label)) + 2 * 8, cardHeight};
}

// The minimum equals the hint, so the row layout cannot squeeze a card narrower than its glyph and
// label.
QSize StyleWidthCard::minimumSizeHint() const { return sizeHint(); }

// No repaint happens here: paintEvent reads only m_emphasis, which the picker's highlight sets, so
// this flag feeds the accessible state alone.
void StyleWidthCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The event only names which flags changed; the screen reader asks state() for their new
    // values.
    QAccessible::State changed;
    changed.checked = true;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void StyleWidthCard::setEmphasis(qreal emphasis)
{
    if (emphasis == m_emphasis)
        return;
    m_emphasis = emphasis;
    update();
}

bool StyleWidthCard::hitButton(const QPoint& pos) const
{
    // A press counts only inside the rounded card shape; the half-pixel offset tests the pixel's
    // centre rather than its top-left corner.
    return LatTheme::continuousRect(QRectF(rect()), cornerRadius).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void StyleWidthCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const QFontMetricsF metrics(font());
    const qreal labelWidth = metrics.horizontalAdvance(m_option.label);
    const qreal contentWidth = glyphSize.width() + spacing + labelWidth;
    // Glyph and label are centred together as one block, rounded to whole pixels so the glyph's
    // border stays sharp.
    const qreal left = std::round((bounds.width() - contentWidth) / 2);

    // The glyph: its frame, and the bar in the accent while selected.
    const QRectF glyph(left, std::round((bounds.height() - glyphSize.height()) / 2), glyphSize.width(),
                       glyphSize.height());
    LatSurface::strokeBorder(p, glyph, 2.5, LatTheme::line, 1);
    const QColor plainBar = withAlpha(LatTheme::ink, 0.22);
    // The bar blends from faint ink to the accent by emphasis: fully accent on the selected card,
    // halfway at emphasis 0.5 while the highlight passes.
    LatSurface::fill(p, barRect(glyph, m_option.value), 1.5, LatTheme::mix(plainBar, LatTheme::accent, m_emphasis));

    p.setFont(font());
    p.setPen(LatTheme::mix(LatTheme::muted, LatTheme::ink, m_emphasis));
    const QRectF label(glyph.right() + spacing, 0, labelWidth + 1, bounds.height());
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, m_option.label);

    LatSurface::strokeBorder(p, bounds, cornerRadius, LatTheme::lineSoft, 1);
    // The focus ring is stroked over the soft border in the palette's highlight colour, only when
    // showsFocusRing allows it.
    if (showsFocusRing()) {
        LatSurface::strokeBorder(p, bounds, cornerRadius, palette().color(QPalette::Active, QPalette::Highlight),
                                 LatTheme::focusRingWidth);
    }
}

// Width picker

StyleWidthPicker::StyleWidthPicker(const QList<StyleWidthOption>& options, int selectedIndex, QWidget* parent)
    : QWidget(parent), m_slide(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setAccessibleName(QStringLiteral("New windows"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Each card gets an equal stretch, and its click calls choose with the index captured at
    // creation.
    for (int i = 0; i < options.size(); ++i) {
        auto* card = new StyleWidthCard(options[i], this);
        layout->addWidget(card, 1);
        connect(card, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        m_cards.append(card);
    }
    m_slide->setObjectName(QStringLiteral("slide"));
    // Every animation step moves the highlight, which sets every card's emphasis and repaints the
    // picker.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setHighlight(v.toReal()); });
    // The picker paints with theme colours, so an appearance change has to repaint it.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    // The starting choice is clamped into the card range and placed without a slide, so the first
    // paint already shows it.
    m_selected = std::clamp(selectedIndex, 0, int(m_cards.size()) - 1);
    place(m_selected, false);
}

void StyleWidthPicker::setSelectedIndex(int index)
{
    // Out-of-range indexes and the current one are ignored; the latter keeps refresh from cutting
    // short the slide that the user's own click started.
    if (index == m_selected || index < 0 || index >= m_cards.size())
        return;
    place(index, false);
}

// Places the card with a slide, but emits even when it is already selected, so clicking the
// current card still writes its value to the store.
void StyleWidthPicker::choose(int index)
{
    if (index != m_selected)
        place(index, true);
    emit widthChosen(m_cards[index]->option().value);
}

void StyleWidthPicker::place(int index, bool slide)
{
    m_selected = index;
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setSelected(i == index);
    // Any running slide is stopped first, so it cannot later overwrite a jump or a newer target.
    m_slide->stop();
    // A slide starts from the current highlight, possibly mid-flight, so a second click continues
    // smoothly; hidden pickers and reduced motion jump instead.
    if (slide && isVisible() && !OnboardingMotion::reduceMotion()) {
        LatTheme::spring().applyTo(*m_slide, LatMotion::ReduceMotion::honour);
        m_slide->setStartValue(m_highlight);
        m_slide->setEndValue(qreal(index));
        m_slide->start();
    } else {
        setHighlight(index);
    }
}

void StyleWidthPicker::setHighlight(qreal position)
{
    // Emphasis falls off linearly with distance: at position 0.3 the cards get 0.7, 0.3 and 0
    // (clamped from -0.7); an overshoot to -0.1 gives the first card 0.9.
    m_highlight = position;
    // A card has the selected look as far as the highlight covers it (the spring may swing a
    // little past a card; that never counts twice).
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setEmphasis(std::clamp(1 - std::abs(position - i), 0.0, 1.0));
    update();
}

bool StyleWidthPicker::isSliding() const { return m_slide->state() == QAbstractAnimation::Running; }

// Interpolates between neighbouring card geometries: at 1.4 with three cards, from is 1, to is 2
// and t is 0.4; at exactly 2, from and to are both 2 and t is 0.
QRectF StyleWidthPicker::highlightRect() const
{
    if (m_cards.isEmpty())
        return {};
    const int last = int(m_cards.size()) - 1;
    const qreal position = std::clamp(m_highlight, qreal(0), qreal(last));
    const int from = std::min(int(std::floor(position)), last);
    const int to = std::min(from + 1, last);
    const qreal t = position - from;
    const QRectF a(m_cards[from]->geometry());
    const QRectF b(m_cards[to]->geometry());
    // Past either end the spring's swing carries the rectangle on by the same step.
    const qreal overshoot = m_highlight - position;
    // The step is the distance between the first two cards' left edges; with a single card it is
    // 0, so overshoot never moves the rectangle.
    const qreal step = last > 0 ? QRectF(m_cards[1]->geometry()).left() - QRectF(m_cards[0]->geometry()).left() : 0;
    return QRectF(a.left() + (b.left() - a.left()) * t + overshoot * step, a.top(),
                  a.width() + (b.width() - a.width()) * t, a.height());
}

// The backgrounds and highlight follow the cards' geometry, which a resize changes, so the picker
// repaints.
void StyleWidthPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void StyleWidthPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The picker paints every card's base fill and the highlight beneath its child cards, which
    // then draw their glyph, label and border on top.
    for (const StyleWidthCard* card : m_cards)
        LatSurface::fill(p, QRectF(card->geometry()), StyleWidthCard::cornerRadius, LatTheme::fill);
    const QRectF highlight = highlightRect();
    // An empty rectangle means there are no cards, so nothing is highlighted.
    if (!highlight.isEmpty()) {
        LatSurface::fill(p, highlight, StyleWidthCard::cornerRadius, LatTheme::raised);
        LatSurface::strokeBorder(p, highlight, StyleWidthCard::cornerRadius, withAlpha(LatTheme::ink, 0.5), 1);
    }
}

// Row note

StyleRowNote::StyleRowNote(const QString& text, const LatColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color)
{
    setFont(noteFont());
    setAccessibleName(onboardingSpokenText(text));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

QFont StyleRowNote::noteFont() { return LatTheme::sans(10, QFont::Medium); }

void StyleRowNote::setNote(const QString& text, const LatColor& color)
{
    if (text == m_text && color == m_color)
        return;
    // Only a text change alters the size hint, so updateGeometry is asked for only then; a colour
    // change just repaints.
    const bool resized = text != m_text;
    m_text = text;
    m_color = color;
    setAccessibleName(onboardingSpokenText(text));
    if (resized)
        updateGeometry();
    update();
}

QSize StyleRowNote::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The hint is the full unelided text; paintEvent elides when the layout grants less width.
    return {int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height()))};
}

void StyleRowNote::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(QColor(m_color));
    p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, width()));
}

// Page

const QList<StyleWidthOption>& StylePage::widthOptions()
{
    static const QList<StyleWidthOption> options{
        {0.5, QStringLiteral("\u00BD")}, {0.66, QStringLiteral("\u2154")}, {1.0, QStringLiteral("Full")}};
    return options;
}

const QList<ModKey>& StylePage::modKeyOrder()
{
    static const QList<ModKey> order{ModKey::ctrlAlt, ModKey::alt, ModKey::cmdAlt};
    return order;
}

// Picks the option nearest the stored width: 0.9 is 0.4, 0.24 and 0.1 away, so index 2; any value
// below 0.5 gives index 0.
int StylePage::selectedWidthIndex(double defaultColumnWidth)
{
    const QList<StyleWidthOption>& options = widthOptions();
    int choice = 0;
    // Strictly nearer only: on a tie the earlier card stays.
    for (int i = 1; i < options.size(); ++i) {
        if (std::abs(options[choice].value - defaultColumnWidth) > std::abs(options[i].value - defaultColumnWidth))
            choice = i;
    }
    return choice;
}

StyleWidthOption StylePage::selectedWidth(double defaultColumnWidth)
{
    return widthOptions().at(selectedWidthIndex(defaultColumnWidth));
}

QString StylePage::shortcutKeyNote(ModKey modKey)
{
    // The ctrlAlt note is exactly the string noteColor matches, so only that case is drawn in the
    // accent and the others in muted ink.
    return modKey == ModKey::ctrlAlt ? QStringLiteral("Recommended") : QStringLiteral("\u2303\u2325 recommended");
}

QString StylePage::trackpadNote(bool swipeEnabled, qint64 swipeFingers)
{
    // The stored finger count is printed as it stands, e.g. 3 gives "3-finger swipe".
    return swipeEnabled ? QString::number(swipeFingers) + QStringLiteral("-finger swipe") : QStringLiteral("Swipe off");
}

LatColor StylePage::noteColor(const QString& note)
{
    return note == QLatin1String("Recommended") ? LatTheme::accent : LatTheme::muted;
}

qreal StylePage::previewPadding(PaddingPreset padding)
{
    switch (padding) {
    case PaddingPreset::none: return 0;
    case PaddingPreset::comfy: return 4;
    case PaddingPreset::spacious: return 9;
    }
    // Reached only for a value outside the three listed cases, which falls back to the comfy gap.
    return 4;
}

// Off returns nullptr, which makes the preview strip jump instead of animating.
const LatMotion* StylePage::previewAnimation(AnimationSpeed speed)
{
    switch (speed) {
    case AnimationSpeed::off: return nullptr;
    case AnimationSpeed::smooth: return &latSpring<600, 880>();
    case AnimationSpeed::snappy: return &latSpring<280, 860>();
    }
    return nullptr;
}

StylePage::StylePage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new OnboardingHeader(OnboardingPage::style, QStringLiteral("Pick your style."),
                                           QStringLiteral("You can change all of this later in Settings."), 32, this));
    layout->addSpacing(20);
    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(26);
    columns->addWidget(buildControls(), 0, Qt::AlignTop);
    columns->addWidget(buildPreview(), 1, Qt::AlignTop);
    layout->addLayout(columns);
    layout->addStretch(1);

    // Both columns get their entrance animations with different values for the controls and the
    // preview.
    onboardingRise(m_controls, 0.3, 12, 1);
    onboardingRise(m_preview, 0.4, 40, 0.97);

    // Every settings change, including those made by this page's own controls, re-runs refresh.
    connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this, [this] { refresh(); });
    m_ticker = new OnboardingLoopTicker(this, tickInterval, [this] { tick(); });
    refresh();
}

QWidget* StylePage::buildControls()
{
    const LatSettings& s = LatSettingsStore::shared().settings();
    m_controls = new ControlsColumn(this);
    m_controls->setFixedWidth(columnWidth);
    auto* column = new QVBoxLayout(m_controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Puts a hairline before every row but the first; the label column has a fixed width and the
    // control takes the remaining stretch.
    const auto addRow = [&](const QString& label, StyleRowNote* note, QWidget* control) {
        if (column->count() > 0)
            column->addWidget(new LatHairline(m_controls));
        auto* row = new QWidget(m_controls);
        row->setMinimumHeight(rowMinimumHeight);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 7, 0, 7);
        h->setSpacing(12);
        auto* labels = new QWidget(row);
        labels->setFixedWidth(labelWidth);
        auto* v = new QVBoxLayout(labels);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        v->addWidget(new LatLabel(label, LatTheme::sans(13, QFont::Medium), LatTheme::ink, labels));
        if (note) {
            // The note is moved into the labels column so it stacks under the row's title.
            note->setParent(labels);
            v->addWidget(note);
        }
        h->addWidget(labels, 0, Qt::AlignVCenter);
        h->addWidget(control, 1, Qt::AlignVCenter);
        column->addWidget(row);
    };

    // Created without a parent; adding it to the row's layout in addRow reparents it.
    m_widthPicker = new StyleWidthPicker(widthOptions(), selectedWidthIndex(s.defaultColumnWidth));
    connect(m_widthPicker, &StyleWidthPicker::widthChosen, this, [](double value) {
        // Only the store is written; the picker's look comes back through settingsChanged and
        // refresh.
        LatSettingsStore::shared().update([value](LatSettings& settings) { settings.defaultColumnWidth = value; });
    });
    addRow(QStringLiteral("New windows"), nullptr, m_widthPicker);

    m_gaps = new OnboardingChipPicker({{int(PaddingPreset::none), QStringLiteral("None")},
                                       {int(PaddingPreset::comfy), QStringLiteral("Comfy")},
                                       {int(PaddingPreset::spacious), QStringLiteral("Spacious")}},
                                      raw(s.padding));
    m_gaps->setAccessibleName(QStringLiteral("Gaps"));
    connect(m_gaps, &OnboardingChipPicker::selectionChanged, this, [](const QVariant& value) {
        LatSettingsStore::shared().update(
            [&](LatSettings& settings) { settings.padding = PaddingPreset::Value(value.toInt()); });
    });
    addRow(QStringLiteral("Gaps"), nullptr, m_gaps);

    m_animation = new OnboardingChipPicker({{int(AnimationSpeed::off), QStringLiteral("Off")},
                                            {int(AnimationSpeed::smooth), QStringLiteral("Smooth")},
                                            {int(AnimationSpeed::snappy), QStringLiteral("Snappy")}},
                                           raw(s.animation));
    m_animation->setAccessibleName(QStringLiteral("Animation"));
    connect(m_animation, &OnboardingChipPicker::selectionChanged, this, [](const QVariant& value) {
        LatSettingsStore::shared().update(
            [&](LatSettings& settings) { settings.animation = AnimationSpeed::Value(value.toInt()); });
    });
    addRow(QStringLiteral("Animation"), nullptr, m_animation);

    QList<OnboardingChipPicker::Option> modKeys;
    for (const ModKey key : modKeyOrder())
        modKeys.append({raw(key), key.symbol(), onboardingSpokenText(key.symbol())});
    m_modKey = new OnboardingChipPicker(modKeys, raw(s.modKey));
    m_modKey->setAccessibleName(QStringLiteral("Shortcut key"));
    connect(m_modKey, &OnboardingChipPicker::selectionChanged, this, [](const QVariant& value) {
        LatSettingsStore::shared().update(
            [&](LatSettings& settings) { settings.modKey = ModKey::Value(value.toInt()); });
    });
    const QString modKeyNote = shortcutKeyNote(s.modKey);
    m_modKeyNote = new StyleRowNote(modKeyNote, noteColor(modKeyNote));
    addRow(QStringLiteral("Shortcut key"), m_modKeyNote, m_modKey);

    auto* trackpad = new QWidget;
    auto* trackpadLayout = new QHBoxLayout(trackpad);
    trackpadLayout->setContentsMargins(0, 0, 0, 0);
    trackpadLayout->addStretch(1);
    m_swipe = new OnboardingSwitch(QStringLiteral("Trackpad swipe"), s.swipeEnabled, trackpad);
    // The switch draws no text: a screen reader says the row's label, as the eye reads it, and
    // the note beside it ("3-finger swipe") as its description.
    m_swipe->setAccessibleName(QStringLiteral("Trackpad"));
    trackpadLayout->addWidget(m_swipe);
    // clicked passes the switch's new checked state, which is stored as is.
    connect(m_swipe, &QAbstractButton::clicked, this, [](bool on) {
        LatSettingsStore::shared().update([on](LatSettings& settings) { settings.swipeEnabled = on; });
    });
    const QString swipeNote = trackpadNote(s.swipeEnabled, s.swipeFingers);
    m_trackpadNote = new StyleRowNote(swipeNote, noteColor(swipeNote));
    addRow(QStringLiteral("Trackpad"), m_trackpadNote, trackpad);

    return m_controls;
}

QWidget* StylePage::buildPreview()
{
    const LatSettings& s = LatSettingsStore::shared().settings();
    // The panel and its clipping content share radius 18, so tiles running to the edges are cut by
    // the same curve.
    m_preview = latPanel(new QWidget(this), 18);
    m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The tiles run to the panel's edges: its rounded corners cut them.
    QWidget* content = onboardingClippedContent(m_preview, 18);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Windows, focus and padding keep their defaults here; refresh fills them from the settings
    // before the page is first shown.
    StripIllustration::Params params;
    params.viewportRatio = viewportRatio;
    params.detailed = true;
    params.showsViewport = true;
    params.centersFocus = false;
    m_strip = new StripIllustration(params, content);
    m_strip->setFixedHeight(stripHeight);
    // With the panel colour as backdrop the strip is opaque, so its animation frames repaint only
    // the strip.
    m_strip->setBackdrop(&LatTheme::panel);
    layout->addSpacing(12);
    layout->addWidget(m_strip);
    layout->addSpacing(10);
    layout->addWidget(new OnboardingPanelRule(content));

    m_sheet = new OnboardingShortcutSheet(s.modKey, content);
    auto* sheetBox = new QVBoxLayout;
    // 14 around the sheet, but 9 below: the sheet's key caps stand on a depth of their own,
    // which makes it 7 taller than a sheet of flat caps, and the page area has no room for it.
    sheetBox->setContentsMargins(14, 14, 14, 9);
    sheetBox->addWidget(m_sheet);
    layout->addLayout(sheetBox);
    return m_preview;
}

void StylePage::refresh()
{
    const LatSettings& s = LatSettingsStore::shared().settings();
    const StyleWidthOption width = selectedWidth(s.defaultColumnWidth);
    // The width comes from the same nearest-option rule the picker was built with, so a stored
    // value between options still selects a card.
    m_widthPicker->setSelectedIndex(selectedWidthIndex(s.defaultColumnWidth));

    // Setting a picker to what it shows would cut short the slide of the user's own choice.
    const auto show = [](OnboardingChipPicker* picker, int value) {
        if (picker->selection() != QVariant(value))
            picker->setSelection(value);
    };
    show(m_gaps, raw(s.padding));
    show(m_animation, raw(s.animation));
    show(m_modKey, raw(s.modKey));
    m_swipe->setChecked(s.swipeEnabled);

    const QString modKeyNote = shortcutKeyNote(s.modKey);
    m_modKeyNote->setNote(modKeyNote, noteColor(modKeyNote));
    // The note sits beside the picker rather than in it, so it is also given to the picker as its
    // accessible description.
    m_modKey->setAccessibleDescription(onboardingSpokenText(modKeyNote));
    const QString swipeNote = trackpadNote(s.swipeEnabled, s.swipeFingers);
    m_trackpadNote->setNote(swipeNote, noteColor(swipeNote));
    m_swipe->setAccessibleDescription(swipeNote);

    // Starts from the strip's current params, so the ratio and display flags set in buildPreview
    // are kept.
    StripIllustration::Params params = m_strip->params();
    params.windows.clear();
    for (int i = 0; i < windowCount; ++i)
        params.windows.append(StripItem{i, width.value, i});
    params.focusedIndex = m_focus;
    params.padding = previewPadding(s.padding);
    // The motion is set before the params, so this very change already moves with the newly chosen
    // speed, or jumps when animation is off.
    m_strip->setAnimation(previewAnimation(s.animation));
    m_strip->setParams(params);

    // The sheet is told only when its key differs from the stored one.
    if (m_sheet->modKey() != s.modKey)
        m_sheet->setModKey(s.modKey);
}

void StylePage::tick()
{
    // With reduced motion the focus stays where it is and the preview stops scrolling.
    if (OnboardingMotion::reduceMotion())
        return;
    // bounce returns the next focus and direction; both are kept for the next tick and for
    // refresh's focusedIndex.
    std::tie(m_focus, m_direction) = HowItWorksDemo::bounce(m_focus, m_direction, windowCount);
    m_strip->setFocusedIndex(m_focus);
}

// Returns a page without a parent; the caller takes ownership.
QWidget* latStyleOnboardingPage() { return new StylePage; }
