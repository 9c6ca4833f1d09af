#include "Onboarding/ShortcutsPage.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Engine/EngineController.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatAccessibleAnnouncement.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatHairline.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatSurface.h"
#include "Kit/LatSymbols.h"
#include "Onboarding/OnboardingDecorations.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingPanels.h"
#include "Onboarding/OnboardingText.h"
#include "Platform/ReduceMotion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace {

using Move = TrainingShortcut::Move;

bool reduceMotion() { return LatReduceMotionService::shared().isOn(); }

void repaintOnAppearance(QWidget* widget)
{
    QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, widget, qOverload<>(&QWidget::update));
}

const TrainingShortcut& shortcutFor(Move move)
{
    for (const TrainingShortcut& shortcut : TrainingShortcut::all()) {
        if (shortcut.move() == move)
            return shortcut;
    }
    return TrainingShortcut::all().first();
}

QList<QString> glyphsOf(LatSettings::ModKey modKey)
{
    QList<QString> glyphs;
    for (QChar glyph : modKey.symbol())
        glyphs.append(QString(glyph));
    return glyphs;
}

QHBoxLayout* hrow(QWidget* owner, int spacing)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// "Skip": a plain text button, underlined, that dims while pressed. Tab reaches it; Space and
// Return press it; with the keyboard's focus a ring runs round the word.
class PracticeSkipButton : public LatHoverButton
{
public:
    explicit PracticeSkipButton(QWidget* parent) : LatHoverButton(parent)
    {
        setText(QStringLiteral("Skip"));
        // Heard away from the panel, "Skip" alone doesn't say what it leaves.
        setAccessibleName(QStringLiteral("Skip practice"));
        setFont(LatTheme::sans(11.5, QFont::Normal));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // Room around the word for the focus ring.
    static constexpr int ringRoom = 3;

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        return QSize(int(std::ceil(fm.horizontalAdvance(text()))), int(std::ceil(fm.height())))
               + QSize(2 * ringRoom, 2 * ringRoom);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont underlined = font();
        underlined.setUnderline(true);
        p.setFont(underlined);
        p.setPen(LatTheme::panelInk.resolve());
        p.setOpacity(isDown() ? 0.6 : 1);
        p.drawText(QRectF(rect()).adjusted(ringRoom, ringRoom, -ringRoom, -ringRoom),
                   Qt::AlignCenter | Qt::TextSingleLine, text());
        if (showsFocusRing()) {
            p.setOpacity(1);
            LatSurface::strokeBorder(p, QRectF(rect()), 4, palette().color(QPalette::Active, QPalette::Highlight),
                                     LatTheme::focusRingWidth);
        }
    }
};

// A checklist row speaks for its mark and texts; its caps speak as keys.
class ChecklistRowAccessible : public QAccessibleWidget
{
public:
    explicit ChecklistRowAccessible(ShortcutsChecklistRow* row) : QAccessibleWidget(row, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return row()->shortcut().title();
        case QAccessible::Description:
            return onboardingSpokenText(ShortcutsChecklistRow::detailText(row()->shortcut()));
        default: return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = row()->isDone();
        s.selected = row()->isCurrent();
        return s;
    }
    int childCount() const override { return int(row()->caps().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return QAccessible::queryAccessibleInterface(row()->caps().at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        return int(row()->caps().indexOf(static_cast<OnboardingKeycap*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* cap = child(i);
            if (cap && cap->rect().contains(x, y))
                return cap;
        }
        return nullptr;
    }

private:
    ShortcutsChecklistRow* row() const { return static_cast<ShortcutsChecklistRow*>(widget()); }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"ShortcutsChecklistRow", latAccessible<ChecklistRowAccessible, ShortcutsChecklistRow>},
        {"PracticeLine", latAccessibleRole<QAccessible::StaticText>},
        {"PracticeStateMark", latAccessibleRole<QAccessible::Graphic>},
    };
}

} // namespace

// Line

PracticeLine::PracticeLine(const QString& text, const QFont& font, const LatColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color)
{
    installAccessibleFactory();
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
    repaintOnAppearance(this);
}

void PracticeLine::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void PracticeLine::setColor(const LatColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void PracticeLine::setUnderlined(bool underlined)
{
    QFont f = font();
    f.setUnderline(underlined);
    setFont(f);
}

bool PracticeLine::isElided() const { return QFontMetricsF(font()).horizontalAdvance(m_text) > width() + 0.5; }

QSize PracticeLine::sizeHint() const
{
    const QFontMetricsF fm(font());
    return {int(std::ceil(fm.horizontalAdvance(m_text))), int(std::ceil(fm.height()))};
}

QSize PracticeLine::minimumSizeHint() const { return {0, sizeHint().height()}; }

void PracticeLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(m_color.resolve());
    const QString shown = QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, width() + 0.5);
    p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// Swap

PracticeSwap::PracticeSwap(QWidget* parent) : QWidget(parent) {}

PracticeSwap::~PracticeSwap()
{
    // The views go after this part of the object: their last signals must not reach it.
    for (QObject* child : children())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void PracticeSwap::setContent(QWidget* view, qreal rise, bool animated)
{
    // Qt draws one graphics effect inside another badly: under a fading view or a page block
    // that is still rising in, the views swap at once.
    for (const QWidget* above = this; above && animated; above = above->parentWidget())
        animated = above->graphicsEffect() == nullptr;
    QWidget* old = m_content;
    m_content = view;
    if (old) {
        if (animated) {
            m_motions[old].leaving = true;
            animate(old, 0);
        } else {
            m_motions.remove(old);
            delete old;
        }
    }
    view->setParent(this);
    Motion& motion = m_motions[view];
    motion.rise = rise;
    connect(view, &QObject::destroyed, this, [this, view] { m_motions.remove(view); });
    if (animated) {
        motion.progress = 0;
        animate(view, 1);
    }
    place(view);
    view->show();
    updateGeometry();
}

bool PracticeSwap::isSwapping() const
{
    return std::any_of(m_motions.cbegin(), m_motions.cend(), [](const Motion& m) { return m.animation != nullptr; });
}

void PracticeSwap::finish()
{
    for (QObject* child : children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (view && m_motions.contains(view) && m_motions[view].animation) {
            m_motions[view].animation->stop();
            settle(view);
        }
    }
}

void PracticeSwap::animate(QWidget* view, qreal to)
{
    // The view's own swaps end first: its fade must not hold another one.
    for (PracticeSwap* inner : view->findChildren<PracticeSwap*>())
        inner->finish();
    Motion& motion = m_motions[view];
    delete motion.animation;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(std::clamp(motion.progress, 0.0, 1.0));
    auto* animation = new QVariantAnimation(view);
    motion.animation = animation;
    animation->setStartValue(motion.progress);
    animation->setEndValue(to);
    LatTheme::spring().applyTo(*animation, LatMotion::ReduceMotion::honour);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, view](const QVariant& value) {
        auto found = m_motions.find(view);
        if (found == m_motions.end())
            return;
        found->progress = value.toReal();
        if (auto* e = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect()))
            e->setOpacity(std::clamp(found->progress, 0.0, 1.0));
        place(view);
    });
    connect(animation, &QVariantAnimation::finished, this, [this, view] { settle(view); });
    animation->start();
}

void PracticeSwap::settle(QWidget* view)
{
    auto found = m_motions.find(view);
    if (found == m_motions.end())
        return;
    if (found->animation)
        found->animation->deleteLater();
    found->animation = nullptr;
    if (found->leaving) {
        m_motions.erase(found);
        view->deleteLater();
        view->hide();
        return;
    }
    found->progress = 1;
    // A settled view draws itself directly again.
    view->setGraphicsEffect(nullptr);
    place(view);
}

void PracticeSwap::place(QWidget* view)
{
    // Views take the whole width and centre what they hold themselves, so a view whose content
    // grows needs no new place.
    const Motion motion = m_motions.value(view);
    const int h = std::min(height(), view->sizeHint().height());
    const qreal offset = motion.leaving ? 0 : motion.rise * (1 - motion.progress);
    view->setGeometry(0, (height() - h) / 2 + int(std::lround(offset)), width(), h);
}

QSize PracticeSwap::sizeHint() const { return m_content ? m_content->sizeHint() : QSize(0, 0); }

QSize PracticeSwap::minimumSizeHint() const { return m_content ? m_content->minimumSizeHint() : QSize(0, 0); }

void PracticeSwap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QObject* child : children()) {
        if (auto* view = qobject_cast<QWidget*>(child); view && m_motions.contains(view))
            place(view);
    }
}

// Hero

ShortcutsHero::ShortcutsHero(std::function<void()> onSkip, QWidget* parent)
    : QWidget(parent), m_onSkip(std::move(onSkip)), m_swap(new PracticeSwap(this))
{
    setFixedHeight(heroHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_swap);
}

QWidget* ShortcutsHero::makeShortcutBlock()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_capsSwap = new PracticeSwap(block);
    m_capsSwap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_capsSwap->setFixedHeight(OnboardingKeycap(QStringLiteral("R"), capSize).sizeHint().height());
    column->addWidget(m_capsSwap);

    auto* tryRow = new QWidget(block);
    auto* line = hrow(tryRow, 10);
    m_tryLine = new PracticeLine(QString(), LatTheme::mono(9.5, QFont::Medium), LatTheme::panelMuted, tryRow);
    auto* skip = new PracticeSkipButton(tryRow);
    m_skip = skip;
    connect(skip, &QAbstractButton::clicked, this, [this] {
        if (m_onSkip)
            m_onSkip();
    });
    line->addWidget(m_tryLine, 0, Qt::AlignVCenter);
    line->addWidget(skip, 0, Qt::AlignVCenter);
    column->addWidget(tryRow, 0, Qt::AlignHCenter);
    return block;
}

QWidget* ShortcutsHero::makeDoneBlock()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new OnboardingCheckmark(true, 44, OnboardingPanel::success, block), 0, Qt::AlignHCenter);
    column->addWidget(
        new PracticeLine(ShortcutsPage::allDoneText, LatTheme::sans(13, QFont::Medium), LatTheme::panelInk, block), 0,
        Qt::AlignHCenter);
    return block;
}

QWidget* ShortcutsHero::makeCaps(const TrainingShortcut& shortcut, LatSettings::ModKey modKey, bool lit)
{
    auto* caps = new QWidget;
    auto* line = hrow(caps, 6);
    line->addStretch(1);
    for (const QString& legend : shortcut.legends(modKey))
        line->addWidget(new OnboardingKeycap(legend, capSize, lit, true, caps), 0, Qt::AlignVCenter);
    line->addStretch(1);
    return caps;
}

void ShortcutsHero::present(const std::optional<TrainingShortcut>& shortcut, bool lit, LatSettings::ModKey modKey,
                            bool animated)
{
    if (!shortcut) {
        if (!m_block || m_move) {
            m_move.reset();
            m_legends.clear();
            m_capsSwap = nullptr;
            m_tryLine = nullptr;
            m_skip = nullptr;
            m_block = makeDoneBlock();
            m_swap->setContent(m_block, 10, animated);
        }
        return;
    }

    if (!m_block || !m_move) {
        // From nothing or from the all-done message: the whole block comes in, caps in place.
        m_block = makeShortcutBlock();
        m_move = shortcut->move();
        m_legends = shortcut->legends(modKey);
        m_capsSwap->setContent(makeCaps(*shortcut, modKey, lit), 0, false);
        m_swap->setContent(m_block, 0, animated);
    } else if (m_move != shortcut->move()) {
        m_move = shortcut->move();
        m_legends = shortcut->legends(modKey);
        m_capsSwap->setContent(makeCaps(*shortcut, modKey, lit), 10, animated);
    } else if (m_legends != shortcut->legends(modKey)) {
        // Another modifier set: the same shortcut's caps follow at once.
        m_legends = shortcut->legends(modKey);
        m_capsSwap->setContent(makeCaps(*shortcut, modKey, lit), 0, false);
    }
    for (OnboardingKeycap* cap : caps())
        cap->setLit(lit);
    m_tryLine->setText(QStringLiteral("Try: ") + shortcut->title());
}

QList<OnboardingKeycap*> ShortcutsHero::caps() const
{
    if (!m_move || !m_capsSwap || !m_capsSwap->content())
        return {};
    return m_capsSwap->content()->findChildren<OnboardingKeycap*>(Qt::FindDirectChildrenOnly);
}

QString ShortcutsHero::tryText() const { return m_tryLine ? m_tryLine->text() : QString(); }

bool ShortcutsHero::isSwapping() const { return m_swap->isSwapping() || (m_capsSwap && m_capsSwap->isSwapping()); }

// State mark

PracticeStateMark::PracticeStateMark(QWidget* parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setFixedSize(side + 2 * bleed, side + 2 * bleed);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_amount = value.toReal();
        update();
    });
    repaintOnAppearance(this);
}

void PracticeStateMark::setState(bool done, bool current, bool animated)
{
    m_current = current;
    if (done != m_done) {
        m_done = done;
        m_animation->stop();
        const qreal target = done ? 1 : 0;
        if (animated) {
            m_animation->setStartValue(m_amount);
            m_animation->setEndValue(target);
            latSpring<400, 600>().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
            m_animation->start();
        } else {
            m_amount = target;
        }
    }
    update();
}

bool PracticeStateMark::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

void PracticeStateMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(bleed, bleed, side, side);
    const QPointF centre = box.center();
    const qreal amount = m_amount;
    const qreal shown = std::clamp(amount, 0.0, 1.0);

    // The ring, inside the circle; it clears as the disc grows in.
    const QColor ringColor = m_current ? LatTheme::accent.resolve() : LatTheme::line.resolve();
    const QColor ring = LatTheme::mix(ringColor, QColor(0, 0, 0, 0), shown);
    if (ring.alpha() > 0) {
        p.setPen(QPen(ring, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }

    // The disc, scaled about the centre from a hundredth to full size.
    const qreal scale = 0.01 + 0.99 * std::max(amount, 0.0);
    p.setPen(Qt::NoPen);
    p.setBrush(LatTheme::accent.resolve());
    p.drawEllipse(centre, side / 2 * scale, side / 2 * scale);

    if (m_done || amount > 0.001) {
        // The check mark fades and grows in from 0.4 with the disc.
        const qreal grow = 0.4 + 0.6 * std::max(amount, 0.0);
        p.save();
        p.setOpacity(shown);
        p.translate(centre);
        p.scale(grow, grow);
        p.translate(-centre);
        LatSymbols::paint(p, box, QStringLiteral("checkmark"), 9.5, QFont::Bold, LatTheme::bg.resolve());
        p.restore();
    }
    if (m_current && !m_done) {
        p.setOpacity(1 - shown);
        p.setBrush(LatTheme::accent.resolve());
        p.drawEllipse(centre, 3, 3);
    }
}

// Checklist row

ShortcutsChecklistRow::ShortcutsChecklistRow(const TrainingShortcut& shortcut, QWidget* parent)
    : QWidget(parent)
    , m_shortcut(shortcut)
    , m_markPlace(new QWidget(this))
    , m_mark(new PracticeStateMark(this))
    , m_title(new PracticeLine(shortcut.title(), LatTheme::sans(13, QFont::Medium), LatTheme::ink, this))
    , m_detail(new PracticeLine(detailText(shortcut), LatTheme::sans(11.5, QFont::Normal), LatTheme::muted, this))
{
    installAccessibleFactory();
    setAccessibleName(shortcut.title());
    m_detail->setAccessibleName(onboardingSpokenText(m_detail->text()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = hrow(this, 12);
    layout->setContentsMargins(8, 7, 8, 7);
    // The row keeps the mark's 22 × 22; the mark itself is laid over that place with room for
    // the disc's bounce (resizeEvent).
    m_markPlace->setFixedSize(PracticeStateMark::side, PracticeStateMark::side);
    m_markPlace->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_markPlace, 0, Qt::AlignVCenter);
    m_mark->raise();

    auto* texts = new QWidget(this);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(m_title);
    column->addWidget(m_detail);
    texts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(texts, 1, Qt::AlignVCenter);
    // At least 6 more between the texts and the caps, with the stack's spacing on each side
    // of it: a Qt spacer takes no spacing of its own, the one before the caps comes anyway.
    layout->addSpacing(layout->spacing() + 6);

    auto* caps = new QWidget(this);
    auto* capsLine = hrow(caps, 3);
    for (const QString& legend : shortcut.legends()) {
        auto* cap = new OnboardingKeycap(legend, capSize, false, false, caps);
        capsLine->addWidget(cap, 0, Qt::AlignVCenter);
        m_caps.append(cap);
    }
    layout->addWidget(caps, 0, Qt::AlignVCenter);
    repaintOnAppearance(this);
}

QString ShortcutsChecklistRow::detailText(const TrainingShortcut& shortcut)
{
    QString text = shortcut.detail();
    if (shortcut.alternate())
        text += QStringLiteral(" · also ") + *shortcut.alternate();
    return text;
}

void ShortcutsChecklistRow::setState(bool done, bool current, bool lit, bool animated)
{
    const bool changed = done != m_done || current != m_current;
    m_done = done;
    m_current = current;
    m_mark->setState(done, current, animated);
    m_title->setColor(done ? LatTheme::muted : LatTheme::ink);
    for (OnboardingKeycap* cap : std::as_const(m_caps))
        cap->setLit(lit);
    if (changed) {
        update();
        if (QAccessible::isActive()) {
            QAccessible::State state;
            state.checked = true;
            state.selected = true;
            QAccessibleStateChangeEvent event(this, state);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void ShortcutsChecklistRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_mark->move(m_markPlace->pos() - QPoint(PracticeStateMark::bleed, PracticeStateMark::bleed));
}

void ShortcutsChecklistRow::paintEvent(QPaintEvent*)
{
    if (m_current)
        QPainter(this).fillRect(rect(), LatTheme::fillStrong.resolve());
}

// Checklist

ShortcutsChecklist::ShortcutsChecklist(LatSettings::ModKey modKey, QWidget* parent)
    : QWidget(parent), m_modKey(modKey), m_holdCaps(new QWidget(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QFont lineFont = LatTheme::mono(10, QFont::Medium);
    auto* hold = new QWidget(this);
    auto* line = hrow(hold, 6);
    line->setContentsMargins(0, 0, 0, 8);
    line->addWidget(new PracticeLine(QStringLiteral("Hold"), lineFont, LatTheme::muted, hold), 0, Qt::AlignVCenter);
    line->addWidget(m_holdCaps, 0, Qt::AlignVCenter);
    hrow(m_holdCaps, 6);
    auto* then = new PracticeLine(QStringLiteral("· then"), lineFont, LatTheme::muted, hold);
    then->setAccessibleName(QStringLiteral("then"));
    line->addWidget(then, 0, Qt::AlignVCenter);
    line->addStretch(1);
    // Geist Mono's digits are all one width, so the counter doesn't shift as it counts.
    m_counter = new PracticeLine(QString(), lineFont, LatTheme::muted, hold);
    line->addWidget(m_counter, 0, Qt::AlignVCenter);
    column->addWidget(hold);
    column->addWidget(new LatHairline(this));

    for (const TrainingShortcut& shortcut : TrainingShortcut::all()) {
        auto* item = new ShortcutsChecklistRow(shortcut, this);
        m_rows.append(item);
        column->addWidget(item);
        column->addWidget(new LatHairline(this));
    }

    buildHoldCaps();
    setProgress({}, TrainingShortcut::all().first().move(), std::nullopt, false);
}

void ShortcutsChecklist::setModKey(LatSettings::ModKey modKey)
{
    if (modKey == m_modKey)
        return;
    m_modKey = modKey;
    buildHoldCaps();
}

void ShortcutsChecklist::buildHoldCaps()
{
    qDeleteAll(m_holdCaps->findChildren<OnboardingKeycap*>(Qt::FindDirectChildrenOnly));
    for (const QString& glyph : glyphsOf(m_modKey))
        m_holdCaps->layout()->addWidget(new OnboardingKeycap(glyph, holdCapSize, false, false, m_holdCaps));
}

void ShortcutsChecklist::setProgress(const QSet<Move>& done, std::optional<Move> current, std::optional<Move> flash,
                                     bool animated)
{
    for (ShortcutsChecklistRow* item : std::as_const(m_rows)) {
        const Move move = item->shortcut().move();
        item->setState(done.contains(move), current == move, flash == move, animated);
    }
    m_counter->setText(QStringLiteral("%1 / %2").arg(done.size()).arg(TrainingShortcut::all().size()));
    m_counter->setAccessibleName(spokenCount(int(done.size())) + QStringLiteral(" done"));
}

QString ShortcutsChecklist::spokenCount(int done)
{
    return QStringLiteral("%1 of %2").arg(done).arg(TrainingShortcut::all().size());
}

QString ShortcutsChecklist::counterText() const { return m_counter->text(); }

QList<OnboardingKeycap*> ShortcutsChecklist::holdCaps() const
{
    return m_holdCaps->findChildren<OnboardingKeycap*>(Qt::FindDirectChildrenOnly);
}

ShortcutsChecklistRow* ShortcutsChecklist::row(Move move) const
{
    for (ShortcutsChecklistRow* item : m_rows) {
        if (item->shortcut().move() == move)
            return item;
    }
    return nullptr;
}

// Page

namespace {
const QString learnTitle = QStringLiteral("Learn five moves.");
const QString doneTitle = QStringLiteral("You've got the moves.");
} // namespace

ShortcutsPage::ShortcutsPage(std::function<void()> onSkip, QWidget* parent)
    : QWidget(parent)
    , m_trainer(new ShortcutTrainer(this))
    , m_modKey(LatSettingsStore::shared().settings().modKey)
    , m_strip(initialStrip())
    , m_header(new OnboardingHeader(OnboardingPage::shortcuts, learnTitle,
                                    QStringLiteral("Tiling is on. Press each shortcut for real and watch it tick off."),
                                    32, this))
    , m_title(m_header->title())
    , m_checklist(new ShortcutsChecklist(m_modKey, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addSpacing(20);

    auto* practice = new QHBoxLayout;
    practice->setContentsMargins(0, 0, 0, 0);
    practice->setSpacing(26);
    m_hero = new ShortcutsHero(std::move(onSkip));
    practice->addWidget(makePanel(), 0, Qt::AlignTop);
    practice->addWidget(m_checklist, 1, Qt::AlignTop);
    column->addLayout(practice);
    column->addStretch(1);

    onboardingRise(m_checklist, 0.3, 12, 1);

    connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this, &ShortcutsPage::followSettings);
    connect(m_trainer, &ShortcutTrainer::pressCountChanged, this, [this] {
        if (const std::optional<Move> move = m_trainer->lastPressed())
            react(*move, m_trainer->lastDirection());
    });
    connect(m_trainer, &ShortcutTrainer::doneChanged, this, [this] {
        refresh();
        // "Skip" goes with the last move: a focus left on it would fall to whatever Qt picks.
        // The window moves it now, and what the focus then reads (the page's new title) is the
        // news: an announcement as well would cut it short.
        if (isAllDone() && m_hero->skipButton() && m_hero->skipButton()->hasFocus()) {
            emit focusLeavingSkip();
            if (!m_hero->skipButton()->hasFocus())
                return;
        }
        // The tick and the count are drawn where the user isn't looking from the keyboard: a
        // screen reader says them, and what comes next.
        if (const std::optional<Move> move = m_trainer->lastPressed())
            latAccessibleAnnounce(this, learnedAnnouncement(*move, m_trainer->done(), m_trainer->current()));
    });
    refresh();
}

QString ShortcutsPage::learnedAnnouncement(Move move, const QSet<Move>& done,
                                           const std::optional<TrainingShortcut>& next)
{
    QString text = shortcutFor(move).title() + QStringLiteral(" done, ")
                   + ShortcutsChecklist::spokenCount(int(done.size())) + QStringLiteral(".");
    if (next)
        text += QStringLiteral(" Next: ") + next->title() + QStringLiteral(".");
    else
        text += QStringLiteral(" ") + allDoneText;
    return text;
}

ShortcutsPage::~ShortcutsPage() = default;

QWidget* ShortcutsPage::makePanel()
{
    m_panel = new QWidget(this);
    m_panel->setFixedWidth(286);
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The strip with its padding, and the Listening line over its top-left corner.
    auto* stage = new QWidget(m_panel);
    auto* stageColumn = new QVBoxLayout(stage);
    stageColumn->setContentsMargins(0, 34, 0, 12);
    StripIllustration::Params params;
    params.windows = m_strip.windows;
    params.focusedIndex = m_strip.focus;
    params.padding = 5;
    params.viewportRatio = 0.74;
    params.detailed = true;
    params.showsViewport = true;
    params.centersFocus = m_strip.centered;
    m_stripView = new StripIllustration(params, stage);
    m_stripView->setAnimation(&LatTheme::spring());
    m_stripView->setFixedHeight(96);
    stageColumn->addWidget(m_stripView);

    // The dot's ring spreads past the dot: the line keeps room for it on every side.
    constexpr int ringRoom = 4;
    m_listening = new QWidget(stage);
    auto* listening = hrow(m_listening, 6);
    listening->setContentsMargins(ringRoom, ringRoom, ringRoom, ringRoom);
    listening->addWidget(new OnboardingStatusDot(OnboardingPanel::success, true, 6, m_listening), 0, Qt::AlignVCenter);
    listening->addWidget(new PracticeLine(QStringLiteral("Listening"), LatTheme::mono(9.5, QFont::Medium),
                                          LatTheme::panelMuted, m_listening),
                         0, Qt::AlignVCenter);
    m_listening->adjustSize();
    m_listening->move(14 - ringRoom, 12 - ringRoom);
    column->addWidget(stage);

    column->addWidget(new OnboardingPanelRule(m_panel));
    m_hero->setParent(m_panel);
    column->addWidget(m_hero);

    latPanel(m_panel, 18);
    onboardingRise(m_panel, 0.35, 40, 0.97);
    return m_panel;
}

ShortcutsPage::Strip ShortcutsPage::initialStrip()
{
    return {{{0, 0.5, 0}, {1, 0.5, 1}, {2, 0.66, 2}, {3, 0.5, 3}}, 1, false};
}

ShortcutsPage::Strip ShortcutsPage::applied(Strip strip, Move move, int direction, const QList<double>& presets)
{
    const int step = direction != 0 ? direction : 1;
    const int last = int(strip.windows.size()) - 1;
    if (move == Move::center) {
        strip.centered = true;
        return strip;
    }
    strip.centered = false;
    const bool hasFocus = strip.focus >= 0 && strip.focus <= last;
    switch (move) {
    case Move::focus: strip.focus = std::clamp(strip.focus + step, 0, std::max(last, 0)); break;
    case Move::move: {
        const int target = strip.focus + step;
        if (hasFocus && target >= 0 && target <= last) {
            strip.windows.swapItemsAt(strip.focus, target);
            strip.focus = target;
        }
        break;
    }
    case Move::cycleWidth: {
        if (presets.isEmpty() || !hasFocus)
            break;
        double& width = strip.windows[strip.focus].width;
        const auto next = std::find_if(presets.cbegin(), presets.cend(), [&](double p) { return p > width + 0.01; });
        width = next != presets.cend() ? *next : presets.first();
        break;
    }
    case Move::fill:
        if (hasFocus) {
            double& width = strip.windows[strip.focus].width;
            width = width >= 0.99 ? 0.5 : 1.0;
        }
        break;
    case Move::center: break;
    }
    return strip;
}

void ShortcutsPage::react(Move move, int direction)
{
    m_flash = move;
    m_strip = applied(m_strip, move, direction, LatSettingsStore::shared().settings().presetColumnWidths);
    StripIllustration::Params params = m_stripView->params();
    params.windows = m_strip.windows;
    params.focusedIndex = m_strip.focus;
    params.centersFocus = m_strip.centered;
    // The strip glides on its spring, or jumps under reduce motion.
    m_stripView->setParams(params);
    emit flashChanged();
    refresh();

    // Only this press's own flash goes out: a later press of another move keeps its full
    // half second, and a repeat of this one doesn't lengthen it.
    QTimer::singleShot(flashDuration, this, [this, move] {
        if (m_flash != move)
            return;
        m_flash.reset();
        emit flashChanged();
        refresh();
    });
}

bool ShortcutsPage::isAllDone() const { return m_trainer->done().size() == TrainingShortcut::all().size(); }

QString ShortcutsPage::titleText() const { return m_title->text(); }

bool ShortcutsPage::animates() const { return isVisible() && !reduceMotion(); }

void ShortcutsPage::setTitle(const QString& text)
{
    // Once shown, the new words stand at once; they don't play in again.
    m_header->setTitle(text);
}

void ShortcutsPage::followSettings()
{
    const LatSettings::ModKey modKey = LatSettingsStore::shared().settings().modKey;
    if (modKey == m_modKey)
        return;
    m_modKey = modKey;
    // The trainer listens for the new set and keeps what is done.
    if (m_trainer->isListening())
        m_trainer->start(modKey);
    refresh();
}

void ShortcutsPage::refresh()
{
    const bool animated = animates();
    const QSet<Move> done = m_trainer->done();
    const std::optional<TrainingShortcut> current = m_trainer->current();
    const std::optional<Move> currentMove = current ? std::optional<Move>(current->move()) : std::nullopt;

    setTitle(isAllDone() ? doneTitle : learnTitle);
    m_checklist->setModKey(m_modKey);
    m_checklist->setProgress(done, currentMove, m_flash, animated);

    const std::optional<TrainingShortcut> shown
        = m_flash ? std::optional<TrainingShortcut>(shortcutFor(*m_flash)) : current;
    m_hero->present(shown, m_flash.has_value(), m_modKey, animated);
}

void ShortcutsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A minimised window shows again spontaneously: the practice never stopped.
    if (event->spontaneous() || OnboardingMotion::isStatic())
        return;
    EngineController::shared().start();
    m_trainer->start(m_modKey);
}

void ShortcutsPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    // The engine keeps running: tiling stays on after the practice.
    m_trainer->stop();
}

QWidget* latShortcutsOnboardingPage(std::function<void()> onSkip) { return new ShortcutsPage(std::move(onSkip)); }
