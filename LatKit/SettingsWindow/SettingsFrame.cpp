#include "SettingsWindow/SettingsFrame.h"
#include "SettingsWindow/SettingsSaveNotice.h"

#include "Kit/LatAccessibility.h"
#include "Platform/ReduceMotion.h"
#include <QPixmap>

#include "Kit/LatHoverButton.h"
#include "Kit/LatViewKit.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatSymbols.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidgetItem>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

void repaintOnAppearanceChange(QWidget* widget)
{
    QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, widget, qOverload<>(&QWidget::update));
}

// Accessibility

// The page header: one heading whose name is the title and whose description the subtitle.
// Its two texts are not offered as children, so a screen reader reads the pair once; the save
// notice is, while it shows: it says something the heading doesn't.
class PageHeaderAccessible : public QAccessibleWidget
{
public:
    explicit PageHeaderAccessible(SettingsPageHeader* header) : QAccessibleWidget(header, QAccessible::Heading) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return header()->titleText()->text();
        case QAccessible::Description: return header()->subtitleText()->text();
        default: return QAccessibleWidget::text(t);
        }
    }
    int childCount() const override { return notice() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && notice() ? QAccessible::queryAccessibleInterface(notice()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && notice() && child->object() == notice() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* only = child(0);
        return only && only->rect().contains(x, y) ? only : nullptr;
    }

private:
    SettingsPageHeader* header() const { return static_cast<SettingsPageHeader*>(widget()); }
    // The notice while it shows.
    QWidget* notice() const
    {
        QWidget* n = header()->saveNotice();
        return n && !n->isHidden() ? n : nullptr;
    }
};

// The switch: a check box, named after its row unless it has a name of its own; the row's
// caption is its description.
class SwitchAccessible : public LatToggleAccessible
{
public:
    explicit SwitchAccessible(SettingsSwitch* button) : LatToggleAccessible(button) {}

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (!own.isEmpty())
            return own;
        if (const SettingsRow* row = enclosingRow()) {
            if (t == QAccessible::Name)
                return row->title();
            if (t == QAccessible::Description)
                return row->caption();
        }
        return own;
    }

private:
    const SettingsRow* enclosingRow() const
    {
        for (QWidget* w = widget()->parentWidget(); w; w = w->parentWidget()) {
            if (auto* row = qobject_cast<SettingsRow*>(w))
                return row;
        }
        return nullptr;
    }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"SettingsPageHeader", latAccessible<PageHeaderAccessible, SettingsPageHeader>},
        {"SettingsSwitch", latAccessible<SwitchAccessible, SettingsSwitch>},
    };
}

// Layout helpers

// A layout item that widens its widget past the card's inner padding on both sides, so a
// divider runs from edge to edge while the rows keep their inset.
class BleedingItem : public QWidgetItem
{
public:
    BleedingItem(QWidget* widget, int bleed) : QWidgetItem(widget), m_bleed(bleed) {}
    void setGeometry(const QRect& rect) override { QWidgetItem::setGeometry(rect.adjusted(-m_bleed, 0, m_bleed, 0)); }

private:
    int m_bleed;
};

// What the page scrolls: the column, at most 640 wide, at the left of the full width. The
// height it asks for is the column's height at the width the column gets, so wrapped texts
// are measured at the width they are drawn at.
class PageCanvas : public QWidget
{
public:
    PageCanvas(QWidget* column, QWidget* parent = nullptr) : QWidget(parent), m_column(column)
    {
        column->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Called whenever the column's height for the canvas's width may have changed.
    std::function<void()> onContentChanged;

    static int columnWidth(int width) { return std::min(width, SettingsPage::maximumColumnWidth); }

    bool hasHeightForWidth() const override { return true; }
    // Remembered for the last two widths until the content changes: the page's fit asks at two
    // widths on every layout request, and the column's layout keeps only one, so each question
    // measured the whole page again.
    int heightForWidth(int width) const override
    {
        for (const auto& [w, h] : m_heights)
            if (w == width && w > 0)
                return h;
        const int height = m_column->heightForWidth(columnWidth(width));
        m_heights[m_nextHeight] = {width, height};
        m_nextHeight = 1 - m_nextHeight;
        return height;
    }
    QSize sizeHint() const override
    {
        const int width = columnWidth(m_column->sizeHint().width());
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return m_column->minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { placeColumn(); }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            forgetHeights(); // changes made while hidden send no layout request here
        if (event->type() == QEvent::LayoutRequest) {
            forgetHeights();
            placeColumn();
            updateGeometry();
            if (onContentChanged)
                onContentChanged();
        }
        return QWidget::event(event);
    }

private:
    void placeColumn() { m_column->setGeometry(0, 0, columnWidth(width()), height()); }
    void forgetHeights() { m_heights = {}; }

    QWidget* m_column;
    mutable std::array<std::pair<int, int>, 2> m_heights{};
    mutable int m_nextHeight = 0;
};

} // namespace

// Header

SettingsPageHeader::SettingsPageHeader(SettingsSection section, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
    , m_title(new LatTitle(section.title(), 26, this))
    , m_subtitle(new LatLabel(section.subtitle(), LatTheme::sans(13.5, QFont::Normal), LatTheme::muted, this))
    , m_saveNotice(new SettingsSaveNotice(this))
{
    installAccessibleFactory();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    layout->addWidget(m_saveNotice);
}

// Page

SettingsPage::SettingsPage(SettingsSection section, Scrolls scrolls, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
    , m_header(new SettingsPageHeader(section))
    , m_column(new QWidget)
    , m_columnLayout(new QVBoxLayout(m_column))
{
    m_columnLayout->setContentsMargins(padding);
    m_columnLayout->setSpacing(spacing);
    auto* headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(0, 0, 0, headerBottomPadding);
    headerBox->addWidget(m_header);
    m_columnLayout->addLayout(headerBox);
    // Below the content: a page shorter than its window keeps its content at the top.
    m_columnLayout->addStretch(1);

    auto* canvas = new PageCanvas(m_column);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (scrolls == Scrolls::no) {
        layout->addWidget(canvas);
        return;
    }

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bar lies in the page's right margin, over the viewport: a page that scrolls keeps the
    // width of one that doesn't, so the rows laid out on one line at the window's first size
    // (the width chips) stay so whether or not the page is taller than the window.
    latThinScrollBar(m_scrollArea->verticalScrollBar(), LatScrollBarPlacement::overlay);
    // Not a Tab stop of its own: it would hold the focus with nothing to show for it. Tabbing to
    // a control below the fold scrolls it into view.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    // The page sizes the canvas itself (see fit below): QScrollArea's own resizing measures a
    // height-for-width widget at its preferred width, not at the width it is shown at.
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setWidget(canvas);
    // Transparent throughout, so the window's background shows behind the page.
    m_scrollArea->setAutoFillBackground(false);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    canvas->setAutoFillBackground(false);
    layout->addWidget(m_scrollArea);

    QWidget* viewport = m_scrollArea->viewport();
    QScrollArea* area = m_scrollArea;
    QPointer<PageCanvas> guardedCanvas = canvas;
    auto fit = [viewport, area, guardedCanvas] {
        if (!guardedCanvas)
            return;
        int width = viewport->width();
        // A page that grows taller as it gets narrower (wrapping text) can need the bar only
        // because the bar takes width: once measured at a narrow width it would keep a bar it
        // doesn't need. When the page fits the room the bar would leave, it takes that room.
        const QSize room = area->maximumViewportSize();
        if (width < room.width() && guardedCanvas->heightForWidth(room.width()) <= room.height())
            width = room.width();
        const int height = std::max(viewport->height(), guardedCanvas->heightForWidth(width));
        if (guardedCanvas->size() != QSize(width, height))
            guardedCanvas->resize(width, height);
    };
    canvas->onContentChanged = fit;

    // The viewport changes width with the window and when the scroll bar comes or goes.
    class ViewportWatcher : public QObject
    {
    public:
        ViewportWatcher(QObject* parent, std::function<void()> fit) : QObject(parent), m_fit(std::move(fit)) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize)
                m_fit();
            return false;
        }

    private:
        std::function<void()> m_fit;
    };
    viewport->installEventFilter(new ViewportWatcher(viewport, fit));
}

void SettingsPage::addContent(QWidget* widget)
{
    // Before the closing stretch.
    m_columnLayout->insertWidget(m_columnLayout->count() - 1, widget);
}

// Group

SettingsLabel::SettingsLabel(const QString& text, QWidget* parent)
    : LatLabel(text, LatTheme::sans(11.5, QFont::Medium), LatTheme::muted, parent)
{}

SettingsFooterText::SettingsFooterText(const QString& text, QWidget* parent)
    : LatLabel(text, LatTheme::sans(11.5, QFont::Normal), LatTheme::muted, parent)
{
    setLineSpacing(footerLineSpacing);
}

SettingsDivider::SettingsDivider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    repaintOnAppearanceChange(this);
}

void SettingsDivider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    LatSurface::fillHairline(p, rect(), LatTheme::lineSoft);
}

SettingsGroup::SettingsGroup(const QString& title, const QString& footer, QWidget* parent)
    : QWidget(parent)
    , m_title(new SettingsLabel(title, this))
    , m_card(new QWidget(this))
    , m_cardLayout(new QVBoxLayout(m_card))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);

    auto* titleBox = new QVBoxLayout;
    titleBox->setContentsMargins(textInset, 0, 0, 0);
    titleBox->addWidget(m_title);
    layout->addLayout(titleBox);
    m_title->setVisible(!title.isEmpty());

    m_cardLayout->setContentsMargins(cardPadding, 0, cardPadding, 0);
    m_cardLayout->setSpacing(0);
    latCard(m_card, cardRadius);
    layout->addWidget(m_card);

    // The footer is made when there is one to show: most groups have none.
    m_footerBox = new QVBoxLayout;
    m_footerBox->setContentsMargins(textInset, 0, textInset, 0);
    layout->addLayout(m_footerBox);
    setFooter(footer);
}

void SettingsGroup::addWidget(QWidget* row)
{
    if (!row)
        return;
    if (qobject_cast<SettingsDivider*>(row)) {
        const bool hiddenByCaller = row->isHidden() && row->testAttribute(Qt::WA_WState_ExplicitShowHide);
        row->setParent(m_card);
        m_cardLayout->addItem(new BleedingItem(row, cardPadding));
        if (!hiddenByCaller)
            row->show();
        return;
    }
    m_cardLayout->addWidget(row);
}

void SettingsGroup::addDivider() { addWidget(new SettingsDivider); }

void SettingsGroup::addRows(const QList<QWidget*>& rows)
{
    bool first = true;
    for (QWidget* row : rows) {
        if (!row)
            continue;
        if (!first)
            addDivider();
        addWidget(row);
        first = false;
    }
}

QString SettingsGroup::title() const { return m_title->text(); }
QString SettingsGroup::footer() const { return m_footer ? m_footer->text() : QString(); }

void SettingsGroup::setFooter(const QString& footer)
{
    if (!m_footer) {
        if (footer.isEmpty())
            return;
        m_footer = new SettingsFooterText(footer, this);
        m_footerBox->addWidget(m_footer);
    }
    m_footer->setText(footer);
    m_footer->setVisible(!footer.isEmpty());
}

// Badge

SettingsBadge::SettingsBadge(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setFont(LatTheme::sans(10, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
    repaintOnAppearanceChange(this);
}

void SettingsBadge::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize SettingsBadge::sizeHint() const
{
    const QFontMetricsF fm(font());
    return {int(std::ceil(fm.horizontalAdvance(m_text))) + 2 * horizontalPadding, height};
}

void SettingsBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    LatSurface::fill(p, QRectF(rect()), cornerRadius, LatTheme::chip);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(LatTheme::muted.resolve());
    p.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}

// Row

SettingsRow::SettingsRow(const QString& title, const QString& caption, const QString& symbol, const QString& badge,
                         QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_title(new LatLabel(title, LatTheme::sans(13, QFont::Medium), LatTheme::ink))
    , m_caption(new LatLabel(caption, LatTheme::sans(11.5, QFont::Normal), LatTheme::muted))
{
    m_layout->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    m_layout->setSpacing(spacing);
    // The row's least height, as an item without width (a spacer gets no spacing beside it).
    m_layout->addItem(
        new QSpacerItem(0, minimumRowHeight - 2 * verticalPadding, QSizePolicy::Fixed, QSizePolicy::Fixed));

    if (!symbol.isEmpty()) {
        m_symbol = new LatSymbolView(symbol, 13, QFont::Normal, LatTheme::muted, this);
        m_symbol->setFixedSize(symbolFrameWidth, m_symbol->sizeHint().height());
        m_layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    }

    // Title line and caption, centred in the row by the stretches around them.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(captionSpacing);
    texts->addStretch(1);
    m_titleLine = new QHBoxLayout;
    m_titleLine->setSpacing(titleBadgeSpacing);
    // The title takes no more than its text, so the badge sits right beside it.
    m_title->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_titleLine->addWidget(m_title);
    m_titleLine->addStretch(1);
    texts->addLayout(m_titleLine);
    texts->addWidget(m_caption);
    texts->addStretch(1);
    m_layout->addLayout(texts, 1);
    setBadge(badge);
    m_caption->setVisible(!caption.isEmpty());

    // The room before the trailing control: at least 12, with the row's spacing on both sides.
    m_trailingRoom = new QSpacerItem(spacing * 2, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_layout->addItem(m_trailingRoom);
    setTrailing(trailing);
}

QString SettingsRow::title() const { return m_title->text(); }

void SettingsRow::setTitle(const QString& title) { m_title->setText(title); }

QString SettingsRow::caption() const { return m_caption->text(); }

void SettingsRow::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

QString SettingsRow::badge() const { return m_badge ? m_badge->text() : QString(); }

void SettingsRow::setBadge(const QString& badge)
{
    if (!m_badge) {
        // Made when there is one to show: most rows have none.
        if (badge.isEmpty())
            return;
        m_badge = new SettingsBadge(badge, this);
        m_titleLine->insertWidget(1, m_badge, 0, Qt::AlignVCenter);
    }
    m_badge->setText(badge);
    m_badge->setVisible(!badge.isEmpty());
}

void SettingsRow::setTrailingShown(bool shown)
{
    if (m_trailing)
        m_trailing->setVisible(shown);
    m_trailingRoom->changeSize(shown ? spacing * 2 : 0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_layout->invalidate();
}

void SettingsRow::setTrailing(QWidget* trailing)
{
    if (trailing == m_trailing)
        return;
    if (m_trailing) {
        m_layout->removeWidget(m_trailing);
        delete m_trailing;
    }
    m_trailing = trailing;
    if (trailing)
        m_layout->addWidget(trailing, 0, Qt::AlignVCenter);
}

// Switch

SettingsSwitch::SettingsSwitch(QWidget* parent) : QAbstractButton(parent), m_animation(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setCheckable(true);
    // Tab reaches it; a click leaves the focus where it was, as the kit's pills do.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_knob = value.toReal();
        update();
    });
    repaintOnAppearanceChange(this);
}

QSize SettingsSwitch::sizeHint() const { return trackSize + QSize(2 * focusRingRoom, 2 * focusRingRoom); }

void SettingsSwitch::moveKnob()
{
    const qreal target = isChecked() ? 1 : 0;
    m_animation->stop();
    if (!isVisible()) {
        m_knob = target;
        update();
        return;
    }
    LatTheme::ease().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
    m_animation->setStartValue(m_knob);
    m_animation->setEndValue(target);
    m_animation->start();
}

void SettingsSwitch::checkStateSet()
{
    QAbstractButton::checkStateSet();
    moveKnob();
}

void SettingsSwitch::nextCheckState()
{
    QAbstractButton::nextCheckState();
    moveKnob();
}

void SettingsSwitch::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

bool SettingsSwitch::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void SettingsSwitch::keyPressEvent(QKeyEvent* event)
{
    // QAbstractButton toggles on Space; Return and keypad Enter toggle a focused switch too.
    if (LatHoverButton::isActivationKey(event)) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SettingsSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(LatTheme::disabledOpacity);
    const QRectF track(QPointF((width() - trackSize.width()) / 2.0, (height() - trackSize.height()) / 2.0),
                       QSizeF(trackSize));
    const qreal on = std::clamp(m_knob, 0.0, 1.0);

    // Off: a pale track with a border; on: the filled track. One fill that changes colour as
    // the knob travels, so no rim of the pale track shows around the filled one.
    // On, the track takes the window's tint, the accent, as the sliders' grooves do.
    p.fillPath(LatTheme::capsule(track), LatTheme::mix(LatTheme::chip, LatTheme::accent, on));
    if (on < 1) {
        QColor border = LatTheme::line;
        border.setAlphaF(float(border.alphaF() * (1 - on)));
        LatSurface::strokeBorder(p, track, track.height() / 2, border);
    }

    constexpr qreal inset = 2;
    const qreal diameter = track.height() - 2 * inset;
    const qreal travel = track.width() - 2 * inset - diameter;
    const QRectF knob(track.left() + inset + travel * on, track.top() + inset, diameter, diameter);
    p.setPen(Qt::NoPen);
    // A light knob on the accent in both appearances.
    p.setBrush(LatTheme::mix(LatTheme::muted, LatTheme::panelInk, on));
    p.drawEllipse(knob);
    if (isDown()) {
        p.setBrush(QColor(LatTheme::fillStrong));
        p.drawEllipse(knob);
    }

    // As on the kit's pills: only while the focus came by keyboard.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setOpacity(1);
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), LatTheme::focusRingWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(LatTheme::capsule(track.adjusted(-1, -1, 1, 1)));
    }
}

// Switch row

SettingsToggleRow::SettingsToggleRow(const QString& title, const QString& caption, const QString& symbol,
                                     const QString& badge, QWidget* parent)
    : SettingsRow(title, caption, symbol, badge, nullptr, parent), m_switch(new SettingsSwitch)
{
    setTrailing(m_switch);
    connect(m_switch.data(), &QAbstractButton::clicked, this, [this](bool on) {
        if (m_binding)
            m_binding->set(on);
        emit toggledByUser(on);
    });
}

void SettingsToggleRow::bind(LatSettingsBinding<bool> binding)
{
    const bool first = !m_binding;
    m_binding.emplace(std::move(binding));
    if (first)
        connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this, &SettingsToggleRow::refresh);
    refresh();
}

void SettingsToggleRow::refresh()
{
    if (!m_binding || !m_switch)
        return;
    // Showing the stored value is no user action: nothing may be emitted or written back.
    const QSignalBlocker blocker(m_switch.data());
    m_switch->setChecked(m_binding->get());
}

// Disabled look

void settingsApplyDisabledLook(QWidget* widget, bool disabled)
{
    if (!widget)
        return;
    widget->setEnabled(!disabled);
    static const QString tag = QStringLiteral("settingsDisabledLook");
    QGraphicsEffect* current = widget->graphicsEffect();
    if (current && current->objectName() != tag) {
        // A widget holds one effect; another piece's effect is not ours to replace.
        qWarning("settingsApplyDisabledLook: %s has an effect of its own; only its input is disabled",
                 widget->metaObject()->className());
        return;
    }
    if (!disabled) {
        // Back at full opacity the block draws directly again, without the offscreen pass.
        widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!current) {
        auto* effect = new QGraphicsOpacityEffect(widget);
        effect->setObjectName(tag);
        effect->setOpacity(LatTheme::disabledOpacity);
        widget->setGraphicsEffect(effect);
    }
}

// Disabled fade

SettingsDisabledFade::SettingsDisabledFade(QWidget* block)
    : QObject(block), m_block(block), m_fade(new QVariantAnimation(this))
{
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_block->graphicsEffect()))
            effect->setOpacity(v.toReal());
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_dimmed)
            settingsApplyDisabledLook(m_block, false);
    });
}

qreal SettingsDisabledFade::opacity() const
{
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_block->graphicsEffect()))
        return effect->opacity();
    return 1;
}

void SettingsDisabledFade::setDimmed(bool dimmed, bool animated)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    m_fade->stop();

    const qreal from = opacity();
    if (dimmed) {
        settingsApplyDisabledLook(m_block, true);
    } else if (!animated) {
        settingsApplyDisabledLook(m_block, false);
        return;
    } else {
        // It takes input at once; the dimming fades out and then goes.
        m_block->setEnabled(true);
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_block->graphicsEffect());
    if (!effect || !animated)
        return;
    effect->setOpacity(from);
    LatTheme::ease().applyTo(*m_fade, LatMotion::ReduceMotion::honour);
    m_fade->setStartValue(from);
    m_fade->setEndValue(dimmed ? LatTheme::disabledOpacity : 1.0);
    m_fade->start();
}

// Reveal slot

SettingsRevealSlot::SettingsRevealSlot(QWidget* content, Reveal reveal, int bottomPadding, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_reveal(reveal)
    , m_bottomPadding(bottomPadding)
    , m_animation(new QVariantAnimation(this))
{
    content->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setVisible(false);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setProgress(v.toReal()); });
    // An eased curve may stop a hair short of its end value; land on it exactly.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        setProgress(m_animation->endValue().toReal());
        settle();
    });
}

void SettingsRevealSlot::setShown(bool shown, bool animated)
{
    const qreal target = shown ? 1 : 0;
    m_animation->stop();
    if (!animated) {
        setProgress(target);
        settle();
        return;
    }
    setVisible(true);
    if (!m_content->graphicsEffect())
        m_content->setGraphicsEffect(new QGraphicsOpacityEffect);
    LatTheme::ease().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->start();
}

void SettingsRevealSlot::finish()
{
    if (m_animation->state() != QAbstractAnimation::Running)
        return;
    const qreal target = m_animation->endValue().toReal();
    m_animation->stop();
    setProgress(target);
    settle();
}

int SettingsRevealSlot::heightForWidth(int width) const { return int(std::round(m_progress * fullHeight(width))); }

QSize SettingsRevealSlot::sizeHint() const
{
    const int width = m_content->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize SettingsRevealSlot::minimumSizeHint() const { return {m_content->minimumSizeHint().width(), 0}; }

void SettingsRevealSlot::resizeEvent(QResizeEvent*) { place(); }

int SettingsRevealSlot::contentHeight(int width) const
{
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
}

void SettingsRevealSlot::setProgress(qreal progress)
{
    m_progress = progress;
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_content->graphicsEffect()))
        effect->setOpacity(progress);
    updateGeometry();
    place();
}

// At rest: drawn directly (no offscreen pass), and out of the layout while closed.
void SettingsRevealSlot::settle()
{
    m_content->setGraphicsEffect(nullptr);
    setVisible(m_progress > 0);
    updateGeometry();
    place();
}

// The content keeps its full height; the slot shows as much of it as it has.
void SettingsRevealSlot::place()
{
    const int w = width();
    const int top = m_reveal == Reveal::slideDown ? height() - fullHeight(w) : 0;
    m_content->setGeometry(0, top, w, contentHeight(w));
}

// Fitting row

SettingsFittingRow::SettingsFittingRow(const QString& title, const QString& caption, const QString& symbol,
                                       QWidget* control, QWidget* parent)
    : QWidget(parent), m_control(control)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_beside = new QWidget;
    m_besideLayout = new QHBoxLayout(m_beside);
    m_besideLayout->setContentsMargins(0, 0, 0, 0);
    m_besideLayout->addWidget(control);
    m_row = new SettingsRow(title, caption, symbol, {}, m_beside);
    layout->addWidget(m_row);
    m_below = new QWidget;
    m_belowLayout = new QHBoxLayout(m_below);
    m_belowLayout->setContentsMargins(SettingsRow::symbolFrameWidth + SettingsRow::spacing, 0, 0,
                                      SettingsRow::verticalPadding);
    m_belowLayout->addStretch();
    m_below->hide();
    layout->addWidget(m_below);
}

bool SettingsFittingRow::controlBelow() const { return m_below->isVisibleTo(this); }

QSize SettingsFittingRow::minimumSizeHint() const
{
    const QSize size = QWidget::minimumSizeHint();
    const int row = m_row->minimumSizeHint().width();
    const int texts = controlBelow() ? row : row - 3 * SettingsRow::spacing - m_control->sizeHint().width();
    return {std::min(size.width(), texts), size.height()};
}

void SettingsFittingRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool SettingsFittingRow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A new caption (the focus ring's style) can need another place for the control.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return handled;
}

int SettingsFittingRow::besideWidth() const
{
    const LatLabel* title = m_row->titleText();
    const LatLabel* caption = m_row->captionText();
    const bool hasCaption = caption->isVisibleTo(m_row);
    // What the texts take in the row's least width, and what they need to stay readable.
    const int least = std::max(title->minimumSizeHint().width(), hasCaption ? caption->minimumSizeHint().width() : 0);
    const int readable = std::max(title->sizeHint().width(),
                                  hasCaption ? std::min(caption->sizeHint().width(), readableCaptionWidth) : 0);
    const int row = m_row->minimumSizeHint().width();
    const int withControl
        = controlBelow() ? row + 2 * SettingsRow::spacing + SettingsRow::spacing + m_control->sizeHint().width() : row;
    return withControl - least + std::max(least, readable);
}

void SettingsFittingRow::place()
{
    const bool below = width() < besideWidth();
    if (below == controlBelow())
        return;
    if (below) {
        m_besideLayout->removeWidget(m_control);
        m_belowLayout->insertWidget(0, m_control);
    } else {
        m_belowLayout->removeWidget(m_control);
        m_besideLayout->addWidget(m_control);
    }
    // Below, the texts take the whole row: the room before the control goes with it.
    m_row->setTrailingShown(!below);
    m_below->setVisible(below);
}

void settingsCrossFade(QWidget* widget, const QPixmap& before)
{
    if (before.isNull() || LatReduceMotionService::shared().isOn())
        return;
    // A second change while one fades starts from what shows now: the old cover goes.
    delete widget->findChild<QWidget*>(QStringLiteral("settingsCrossFade"), Qt::FindDirectChildrenOnly);

    class Cover : public QWidget
    {
    public:
        Cover(QWidget* parent, const QPixmap& picture) : QWidget(parent), m_picture(picture) {}
        qreal opacity = 1;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setOpacity(opacity);
            p.drawPixmap(0, 0, m_picture);
        }

    private:
        QPixmap m_picture;
    };
    auto* cover = new Cover(widget, before);
    cover->setObjectName(QStringLiteral("settingsCrossFade"));
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setGeometry(QRect(QPoint(0, 0), before.deviceIndependentSize().toSize()));
    cover->show();
    cover->raise();
    auto* fade = new QVariantAnimation(cover);
    LatTheme::ease().applyTo(*fade);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QVariantAnimation::valueChanged, cover, [cover](const QVariant& v) {
        cover->opacity = v.toReal();
        cover->update();
    });
    QObject::connect(fade, &QVariantAnimation::finished, cover, &QObject::deleteLater);
    fade->start();
}
