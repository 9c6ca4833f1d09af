#include "Onboarding/OnboardingView.h"

#include "Core/App/LatApp.h"
#include "Core/App/LatOnboarding.h"
#include "Core/Design/LatTheme.h"
#include "Core/Engine/EngineController.h"
#include "Core/Services/LaunchAtLogin.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatAccessibleRefocus.h"
#include "Kit/LatFitScroll.h"
#include "Kit/LatHairline.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatLabel.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatPillButtonStyle.h"
#include "Kit/LatSurface.h"
#include "Onboarding/AccessibilityPage.h"
#include "Onboarding/DonePage.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingLogoMark.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPageArea.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingSegment.h"
#include "Onboarding/ShortcutsPage.h"
#include "Platform/Accessibility.h"
#include "Platform/Haptics.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int pageCount = 7;

// Shows or hides `widget`, fading it with the ease unless `animated` is false.
void fadeVisible(QWidget* widget, bool visible, bool animated)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!animated) {
        if (effect)
            widget->setGraphicsEffect(nullptr);
        widget->setVisible(visible);
        return;
    }
    if (visible == widget->isVisible() && !effect)
        return;
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        effect->setOpacity(visible ? 0 : 1);
        widget->setGraphicsEffect(effect);
    }
    if (visible)
        widget->setVisible(true);
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setStartValue(effect->opacity());
    animation->setEndValue(visible ? 1.0 : 0.0);
    LatTheme::ease().applyTo(*animation);
    QObject::connect(animation, &QAbstractAnimation::finished, widget, [widget, visible] {
        widget->setVisible(visible);
        widget->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// A plain text button: "Set up later".
class TextButton : public LatHoverButton
{
public:
    TextButton(const QString& text, QWidget* parent = nullptr) : LatHoverButton(parent)
    {
        setText(text);
        setFont(LatTheme::sans(12.5, QFont::Normal));
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        return QSize(int(std::ceil(fm.horizontalAdvance(text()))) + 4, int(std::ceil(fm.height())) + 6);
    }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isDown() ? 0.7 : 1);
        p.setFont(font());
        p.setPen(LatTheme::mix(LatTheme::muted.resolve(), LatTheme::ink.resolve(), hoverProgress()));
        p.drawText(QRectF(rect()), Qt::AlignCenter, text());
        if (showsFocusRing()) {
            p.setPen(QPen(palette().color(QPalette::Highlight), LatTheme::focusRingWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        }
    }
};

} // namespace

OnboardingView::OnboardingView(OnboardingPage page, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
    , m_granted(LatAccessibilityService::shared().isProcessTrusted())
    , m_area(new OnboardingPageArea)
{
    // Alone (as tests show it) it is the window's size; in the window it is the window's.
    resize(designSize);
    setMaximumSize(designSize);
    latWindowBackground(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Top bar: the mark and the name at the trailing end.
    auto* top = new QWidget(this);
    top->setFixedHeight(40);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(22, 0, 22, 0);
    topRow->setSpacing(7);
    topRow->addStretch();
    topRow->addWidget(new OnboardingLogoMark(12, LatTheme::ink, top), 0, Qt::AlignVCenter);
    QFont nameFont = LatTheme::sans(12.5, QFont::Medium);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    auto* name = new LatLabel(LatApp::name(), nameFont, LatTheme::ink, top);
    name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    topRow->addWidget(name, 0, Qt::AlignVCenter);
    column->addWidget(top);

    // A window smaller than it was made for (a small screen, a large scale) scrolls the page;
    // the top bar and the bottom bar with Back and Next stay in view.
    m_scroll = new LatFitScroll(m_area, this);
    column->addWidget(m_scroll, 1);

    // Bottom bar.
    column->addWidget(new LatHairline(this));
    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(62);
    auto* bar = new QHBoxLayout(bottom);
    bar->setContentsMargins(24, 0, 24, 0);
    bar->setSpacing(10);
    auto* progress = new QHBoxLayout;
    progress->setSpacing(4);
    for (OnboardingPage p : OnboardingPages::all()) {
        auto* segment = new OnboardingSegment(p, bottom);
        connect(segment, &QAbstractButton::clicked, this, [this, p] { go(p); });
        progress->addWidget(segment);
        m_segments.append(segment);
    }
    bar->addLayout(progress);
    bar->addStretch();
    m_later = new TextButton(QStringLiteral("Set up later"), bottom);
    connect(m_later, &QAbstractButton::clicked, this, &OnboardingView::next);
    bar->addWidget(m_later);
    bar->addSpacing(6 - bar->spacing());
    m_back = new LatPillButton(LatPillButtonStyle::latSecondary, QStringLiteral("Back"), bottom);
    m_back->setSymbol(QStringLiteral("arrow.left"), 11, QFont::Medium, Qt::LeftEdge, 6);
    connect(m_back, &QAbstractButton::clicked, this, &OnboardingView::back);
    bar->addWidget(m_back);
    m_next = new LatPillButton(LatPillButtonStyle::latPrimary, OnboardingFlow::nextLabel(m_page), bottom);
    m_next->setSymbol(QStringLiteral("arrow.right"), 11, QFont::Medium, Qt::RightEdge, 7);
    connect(m_next, &QAbstractButton::clicked, this, &OnboardingView::next);
    bar->addWidget(m_next);
    column->addWidget(bottom);

    // Return and Enter are the window's default action whatever has the focus: taken before
    // the focused button sees the key (a shortcut comes first), so a focused segment or Back
    // can't turn Return into "go back". Space stays the focused button's.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, &OnboardingView::defaultAction);
    }

    showPage(false);
}

bool OnboardingView::isNextDisabled() const { return m_page == OnboardingPage::accessibility && !m_granted; }

QWidget* OnboardingView::pageWidget() const { return m_area->page(); }

OnboardingSegment* OnboardingView::segment(OnboardingPage page) const { return m_segments.value(int(page)); }

void OnboardingView::go(OnboardingPage target)
{
    if (target == m_page)
        return;
    m_forward = int(m_page) < int(target);
    // The page itself changes on the next turn, so the direction is in place for both the
    // leaving and the arriving page; a change queued twice lands once.
    QTimer::singleShot(0, this, [this, target] {
        if (target == m_page)
            return;
        m_page = target;
        showPage(true);
        emit pageChanged(m_page);
    });
}

void OnboardingView::back()
{
    if (m_page == OnboardingPage::welcome)
        return;
    go(OnboardingPage(int(m_page) - 1));
}

void OnboardingView::next()
{
    if (const auto following = OnboardingPages::fromRaw(int(m_page) + 1))
        go(*following);
}

void OnboardingView::startTiling()
{
    LatOnboarding::setCompleted(true);
    LatHapticService::shared().performLevelChange();
    EngineController::shared().start();
    LaunchAtLogin::apply(LatSettingsStore::shared().settings().startAtLogin);
    if (QWidget* own = window(); own && own != this)
        own->close();
    else if (QWidget* key = QApplication::activeWindow())
        key->close();
    else
        close();
}

QWidget* OnboardingView::makePage(OnboardingPage page)
{
    switch (page) {
    case OnboardingPage::welcome: return latWelcomeOnboardingPage();
    case OnboardingPage::howItWorks: return latHowItWorksOnboardingPage();
    case OnboardingPage::accessibility:
        return latAccessibilityOnboardingPage(
            {[this] { return m_granted; }, [this](bool granted) { setGranted(granted); }}, [this] {
                if (m_page == OnboardingPage::accessibility)
                    go(OnboardingPage::setupCheck);
            });
    case OnboardingPage::setupCheck: return latSetupCheckOnboardingPage();
    case OnboardingPage::style: return latStyleOnboardingPage();
    case OnboardingPage::shortcuts: {
        QWidget* page = latShortcutsOnboardingPage([this] { go(OnboardingPage::done); });
        // Practice over with the focus on "Skip", which goes: the primary action takes it.
        if (auto* practice = qobject_cast<ShortcutsPage*>(page))
            connect(practice, &ShortcutsPage::focusLeavingSkip, this, &OnboardingView::focusPrimaryAction);
        return page;
    }
    case OnboardingPage::done: return latDoneOnboardingPage([this] { startTiling(); });
    }
    return new QWidget;
}

void OnboardingView::showPage(bool animated)
{
    // The focus goes from the old page straight to the new page's primary action, before the
    // old page is deleted: no stop on the way (Qt would pass it along the chain to a segment)
    // and no focus event from a control about to go.
    m_area->setPage(makePage(m_page), m_forward, animated, [this, animated] {
        updateBar(animated);
        disconnect(m_titleWatch);
        if (auto* header = pageWidget() ? pageWidget()->findChild<OnboardingHeader*>() : nullptr)
            m_titleWatch = connect(header->title(), &OnboardingBlurTitle::textChanged, this,
                                   &OnboardingView::describePrimaryAction);
        focusPrimaryAction();
    });
}

QString OnboardingView::pageTitle() const
{
    if (auto* header = pageWidget() ? pageWidget()->findChild<OnboardingHeader*>() : nullptr)
        return header->title()->text();
    return OnboardingFlow::progressTitle(m_page);
}

QWidget* OnboardingView::primaryAction() const
{
    QWidget* page = pageWidget();
    if (m_page == OnboardingPage::done) {
        if (auto* done = qobject_cast<DonePage*>(page); done && done->startButton())
            return done->startButton();
        return nullptr;
    }
    if (!isNextDisabled())
        return m_next;
    auto* access = qobject_cast<AccessibilityOnboardingPage*>(page);
    if (access && access->grantButton() && access->grantButton()->isVisibleTo(access))
        return access->grantButton();
    return m_later;
}

void OnboardingView::describePrimaryAction()
{
    QWidget* primary = primaryAction();
    if (m_described && m_described != primary)
        m_described->setAccessibleDescription(QString());
    m_described = primary;
    if (primary && primary->accessibleDescription() != pageTitle())
        primary->setAccessibleDescription(pageTitle());
}

void OnboardingView::focusPrimaryAction()
{
    describePrimaryAction();
    QWidget* primary = m_described;
    if (!primary || !primary->isEnabled())
        return;
    if (primary->hasFocus()) {
        // Already there (Next from page to page): a screen reader reads it anew, with the new
        // page's title as its description.
        latAccessibleRefocus(primary);
        return;
    }
    // Not a keyboard reason: a ring shows only when the last focus change came by keyboard.
    primary->setFocus(Qt::OtherFocusReason);
}

QList<QWidget*> OnboardingView::tabStops() const
{
    QList<QWidget*> page, bar;
    QWidget* const root = window();
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || w->focusProxy() || !w->isEnabled() || !w->isVisibleTo(root)
            || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        (m_area->isAncestorOf(w) ? page : bar).append(w);
    }
    return page + bar;
}

bool OnboardingView::focusNextPrevChild(bool next)
{
    // Qt's chain is the order of creation: the bottom bar is made before any page, so a page's
    // controls would come after Next. Tab follows the eye instead.
    const QList<QWidget*> stops = tabStops();
    if (stops.isEmpty())
        return QWidget::focusNextPrevChild(next);
    const QWidget* focus = window()->focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < stops.size() && focus; ++i) {
        if (stops[i] == focus || stops[i]->isAncestorOf(focus)) {
            at = i;
            break;
        }
    }
    const qsizetype count = stops.size();
    const qsizetype target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void OnboardingView::setGranted(bool granted)
{
    if (granted == m_granted)
        return;
    m_granted = granted;
    updateBar(true);
    describePrimaryAction();
}

void OnboardingView::updateBar(bool animated)
{
    const bool moving = animated && !OnboardingMotion::reduceMotion() && isVisible();
    for (OnboardingSegment* segment : std::as_const(m_segments))
        segment->setCurrent(m_page, moving);
    fadeVisible(m_later, m_page == OnboardingPage::accessibility && !m_granted, moving);
    fadeVisible(m_back, m_page != OnboardingPage::welcome, moving);
    const bool hasNext = m_page != OnboardingPage::done;
    if (hasNext)
        m_next->setText(OnboardingFlow::nextLabel(m_page));
    fadeVisible(m_next, hasNext, moving);
    m_next->setEnabled(!isNextDisabled());
}

bool OnboardingView::handleDefaultKey(QKeyEvent* event)
{
    if (!LatHoverButton::isActivationKey(event))
        return false;
    defaultAction();
    return true;
}

void OnboardingView::defaultAction()
{
    if (m_page == OnboardingPage::done) {
        // The page's default button, as a click would press it.
        if (QWidget* start = primaryAction())
            static_cast<QAbstractButton*>(start)->click();
        else
            startTiling();
        return;
    }
    if (m_next->isVisibleTo(this) && m_next->isEnabled())
        next();
}

void OnboardingView::keyPressEvent(QKeyEvent* event)
{
    if (handleDefaultKey(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void OnboardingView::mousePressEvent(QMouseEvent* event)
{
    // Dragging the background moves the window, as its own title bar would.
    if (event->button() == Qt::LeftButton) {
        if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove()) {
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}
