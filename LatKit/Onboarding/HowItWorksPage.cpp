#include "Onboarding/HowItWorksPage.h"

#include "Base/LatText.h"

#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRefocus.h"
#include "Kit/LatAccessibleRegistration.h"

#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatSurface.h"
#include "Onboarding/HowItWorksDemos.h"
#include "Onboarding/OnboardingDecorations.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingText.h"
#include "Onboarding/WelcomePage.h"
#include "Platform/ReduceMotion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

using DemoScene = HowItWorksPage::DemoScene;

// A tab to a screen reader: a page tab named by its title, described by the caption it shows,
// selected (and checked) while active; pressing it is a click. Its texts are its own picture.
class TabAccessible : public LatAccessibleLeaf
{
public:
    explicit TabAccessible(HowItWorksTab* tab) : LatAccessibleLeaf(tab, QAccessible::PageTab) {}

    HowItWorksTab* tab() const { return static_cast<HowItWorksTab*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return tab()->title();
        // The caption in words (key glyphs by their names); the title alone is the name, so
        // neither repeats the other.
        if (t == QAccessible::Description)
            return tab()->isActive() ? tab()->caption()->accessibleName() : QString();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = tab()->isActive();
        s.checkable = true;
        s.checked = tab()->isActive();
        return s;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            tab()->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"HowItWorksTab", latAccessible<TabAccessible, HowItWorksTab>},
        {"HowItWorksTabColumn", latAccessibleRole<QAccessible::PageTabList>},
    };
}

QWidget* makeDemo(DemoScene scene, qint64 fingers, QWidget* parent)
{
    switch (scene) {
    case DemoScene::open: return new OpenWindowDemo(parent);
    case DemoScene::focus: return new FocusDemo(parent);
    case DemoScene::swipe: return new SwipeDemo(int(fingers), parent);
    case DemoScene::workspaces: return new WorkspacesDemo(parent);
    }
    return new QWidget(parent);
}

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

// Scenes

const QList<DemoScene>& HowItWorksPage::allScenes()
{
    static const QList<DemoScene> scenes{DemoScene::open, DemoScene::focus, DemoScene::swipe, DemoScene::workspaces};
    return scenes;
}

std::optional<DemoScene> HowItWorksPage::sceneFromRaw(int raw)
{
    if (raw < 0 || raw >= allScenes().size())
        return std::nullopt;
    return allScenes()[raw];
}

DemoScene HowItWorksPage::nextScene(DemoScene scene)
{
    return *sceneFromRaw((int(scene) + 1) % int(allScenes().size()));
}

QString HowItWorksPage::title(DemoScene scene)
{
    switch (scene) {
    case DemoScene::open: return QStringLiteral("Open");
    case DemoScene::focus: return QStringLiteral("Focus");
    case DemoScene::swipe: return QStringLiteral("Swipe");
    case DemoScene::workspaces: return QStringLiteral("Workspaces");
    }
    return {};
}

QString HowItWorksPage::caption(DemoScene scene, const QString& glyphs)
{
    switch (scene) {
    case DemoScene::open:
        return QStringLiteral("A new window joins the row next to the one you're using. The others keep their size.");
    case DemoScene::focus:
        return QStringLiteral("Hold ") + glyphs
               + QStringLiteral(" and press ← or → to move focus. The row slides just far enough.");
    case DemoScene::swipe:
        return QStringLiteral("Swipe on the trackpad, or scroll with a modifier held, to slide the row.");
    case DemoScene::workspaces:
        return QStringLiteral("Need more room? Add more rows and jump between them with ") + glyphs
               + QStringLiteral("1–9.");
    }
    return {};
}

HowItWorksPage::Footer HowItWorksPage::footer(DemoScene scene, const QString& glyphs, qint64 fingers)
{
    switch (scene) {
    case DemoScene::open: return {QStringLiteral("Open any app"), {}};
    case DemoScene::focus: return {{}, latGraphemes(glyphs) + QStringList{QStringLiteral("←"), QStringLiteral("→")}};
    case DemoScene::swipe: return {QString::number(fingers) + QStringLiteral("-finger swipe"), {}};
    case DemoScene::workspaces: return {{}, latGraphemes(glyphs) + QStringList{QStringLiteral("1–9")}};
    }
    return {};
}

// Page

HowItWorksPage::HowItWorksPage(DemoScene scene, QWidget* parent)
    : QWidget(parent), m_scene(scene), m_progressAnimation(new QVariantAnimation(this))
{
    const LatSettings& settings = LatSettingsStore::shared().settings();
    m_glyphs = settings.modKey.symbol();
    m_fingers = settings.swipeFingers;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new OnboardingHeader(OnboardingPage::howItWorks, QStringLiteral("Scroll, don't squeeze."), std::nullopt,
                                    32, this);
    layout->addWidget(m_header);
    layout->addSpacing(24);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(28);
    layout->addLayout(body);
    layout->addStretch(1);

    // The tabs.
    m_column = new HowItWorksTabColumn(this);
    m_column->setFixedWidth(columnWidth);
    auto* tabs = new QVBoxLayout(m_column);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(0);
    for (DemoScene each : allScenes()) {
        auto* tab = new HowItWorksTab(each, m_column);
        tab->setCaption(caption(each, m_glyphs));
        tab->setActive(each == m_scene);
        connect(tab, &QAbstractButton::clicked, this, [this, each] { pick(each); });
        auto* rule = new HowItWorksTabRule(m_column);
        tabs->addWidget(tab);
        tabs->addWidget(rule);
        m_tabs.append(tab);
        m_rules.append(rule);
    }
    body->addWidget(m_column, 0, Qt::AlignTop);
    onboardingRise(m_column, 0.3, 12, 1);

    // The demo panel: the demonstration, a rule, the footer.
    m_panel = new QWidget(this);
    latPanel(m_panel, panelRadius);
    m_panel->setFixedHeight(panelHeight);
    m_panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QWidget* content = onboardingClippedContent(m_panel, panelRadius);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* stage = new QVBoxLayout;
    stage->setContentsMargins(4, 16, 4, 16);
    m_demoArea = new QWidget(content);
    auto* area = new QVBoxLayout(m_demoArea);
    area->setContentsMargins(0, 0, 0, 0);
    stage->addWidget(m_demoArea);
    column->addLayout(stage, 1);
    column->addWidget(new OnboardingPanelRule(content));

    auto* footer = new QWidget(content);
    footer->setFixedHeight(footerHeight);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(14, 0, 14, 0);
    footerRow->setSpacing(8);
    m_footerTitle = new LatLabel(title(m_scene), LatTheme::sans(11.5, QFont::Medium), LatTheme::panelMuted, footer);
    footerRow->addWidget(m_footerTitle, 0, Qt::AlignVCenter);
    footerRow->addStretch(1);
    m_footerKeys = new QWidget(footer);
    auto* keys = new QHBoxLayout(m_footerKeys);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(4);
    footerRow->addWidget(m_footerKeys, 0, Qt::AlignVCenter);
    column->addWidget(footer);

    body->addWidget(m_panel, 1, Qt::AlignTop);
    onboardingRise(m_panel, 0.4, 40, 0.97);

    showDemo();
    showFooter();

    // The bar fills linearly: seven seconds that match seven ticks.
    m_progressAnimation->setStartValue(0.0);
    m_progressAnimation->setEndValue(1.0);
    m_progressAnimation->setDuration(int(progressDuration.count()));
    m_progressAnimation->setEasingCurve(QEasingCurve::Linear);
    connect(m_progressAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        drawBar();
    });
    drawBar();

    m_ticker = new OnboardingLoopTicker(this, tickInterval, [this] { tick(); });
    connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this, &HowItWorksPage::followStore);
    connect(&LatReduceMotionService::shared(), &LatReduceMotionService::changed, this, &HowItWorksPage::drawBar);
}

qreal HowItWorksPage::barFill() const
{
    if (m_userPicked || OnboardingMotion::reduceMotion() || OnboardingMotion::isStatic())
        return 1;
    return m_progress;
}

bool HowItWorksPage::isProgressRunning() const { return m_progressAnimation->state() == QAbstractAnimation::Running; }

HowItWorksTab* HowItWorksPage::tab(DemoScene scene) const { return m_tabs.value(int(scene)); }
HowItWorksTabRule* HowItWorksPage::rule(DemoScene scene) const { return m_rules.value(int(scene)); }

LatLabel* HowItWorksPage::footerText() const { return m_footerKeys->findChild<LatLabel*>(); }

QList<OnboardingKeycap*> HowItWorksPage::footerKeys() const
{
    QList<OnboardingKeycap*> result;
    QLayout* keys = m_footerKeys->layout();
    for (int i = 0; i < keys->count(); ++i)
        if (auto* key = qobject_cast<OnboardingKeycap*>(keys->itemAt(i)->widget()))
            result.append(key);
    return result;
}

void HowItWorksPage::select(DemoScene scene)
{
    m_sceneTicks = 0;
    if (scene != m_scene) {
        tab(m_scene)->setActive(false);
        m_scene = scene;
        tab(m_scene)->setActive(true);
        onboardingFadeChange(m_demoArea, true, [this] { showDemo(); });
        m_footerTitle->setText(title(m_scene));
        showFooter();
    }
    restartProgress();
}

void HowItWorksPage::restartProgress()
{
    m_progressAnimation->stop();
    m_progress = 0;
    drawBar();
    if (m_userPicked || OnboardingMotion::reduceMotion())
        return;
    // From the next turn, so the empty bar is drawn before it starts to fill.
    QTimer::singleShot(0, this, [this] {
        if (m_userPicked || OnboardingMotion::reduceMotion() || !isVisible())
            return;
        m_progressAnimation->stop();
        m_progressAnimation->start();
    });
}

void HowItWorksPage::tick()
{
    if (m_userPicked || OnboardingMotion::reduceMotion())
        return;
    if (++m_sceneTicks >= ticksPerScene)
        select(nextScene(m_scene));
}

void HowItWorksPage::pick(DemoScene scene)
{
    m_userPicked = true;
    const bool changes = scene != m_scene;
    select(scene);
    // Chosen from the keyboard, the focused tab now shows its caption: a screen reader reads
    // the tab again, with the caption as its description.
    if (changes)
        latAccessibleRefocus(tab(scene));
}

void HowItWorksPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    restartProgress();
}

void HowItWorksPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_progressAnimation->stop();
}

void HowItWorksPage::followStore()
{
    const LatSettings& settings = LatSettingsStore::shared().settings();
    const QString glyphs = settings.modKey.symbol();
    const qint64 fingers = settings.swipeFingers;
    if (glyphs == m_glyphs && fingers == m_fingers)
        return;
    m_glyphs = glyphs;
    m_fingers = fingers;
    for (HowItWorksTab* each : m_tabs)
        each->setCaption(caption(each->scene(), m_glyphs));
    if (auto* swipe = qobject_cast<SwipeDemo*>(m_demo))
        swipe->setFingers(int(m_fingers));
    showFooter();
}

void HowItWorksPage::showDemo()
{
    // Made afresh for each scene: every demonstration starts from its first state.
    delete m_demo;
    m_demo = makeDemo(m_scene, m_fingers, m_demoArea);
    m_demoArea->layout()->addWidget(m_demo);
    m_demoArea->layout()->activate();
    m_demo->show();
}

void HowItWorksPage::showFooter()
{
    const Footer wanted = footer(m_scene, m_glyphs, m_fingers);
    QLayout* keys = m_footerKeys->layout();
    clearLayout(keys);
    if (wanted.keys.isEmpty()) {
        keys->addWidget(
            new LatLabel(wanted.text, LatTheme::sans(11.5, QFont::Normal), LatTheme::panelMuted, m_footerKeys));
    } else {
        for (const QString& legend : wanted.keys)
            keys->addWidget(new OnboardingKeycap(legend, keySize, false, true, m_footerKeys));
    }
}

void HowItWorksPage::drawBar()
{
    for (int i = 0; i < m_rules.size(); ++i)
        m_rules[i]->setFill(i == int(m_scene) ? std::optional<qreal>(barFill()) : std::nullopt);
}

QWidget* latHowItWorksOnboardingPage() { return new HowItWorksPage(HowItWorksPage::DemoScene::open); }

// Tab

HowItWorksTab::HowItWorksTab(HowItWorksPage::DemoScene scene, QWidget* parent)
    : LatHoverButton(parent), m_scene(scene), m_caption(new LatLabel(QString(), captionFont(), LatTheme::muted, this))
{
    installAccessibleFactory();
    setText(title());
    setFont(titleFont());
    m_caption->setLineSpacing(2);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caption->hide();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont HowItWorksTab::titleFont()
{
    QFont font = LatTheme::sans(14, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    return font;
}

QFont HowItWorksTab::captionFont() { return LatTheme::sans(12.5, QFont::Normal); }

int HowItWorksTab::titleHeight() const { return int(std::ceil(QFontMetricsF(titleFont()).height())); }

void HowItWorksTab::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_caption->setVisible(active);
    updateGeometry();
    update();
    if (active)
        onboardingFadeIn(m_caption);
    // Not for the focused tab: when the user picks it, the page has it read again whole, and
    // this change would name the interface that the new reading drops (a reader would say a
    // tab without its name).
    if (QAccessible::isActive() && !hasFocus()) {
        QAccessible::State changed;
        changed.selected = true;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void HowItWorksTab::setCaption(const QString& text)
{
    m_caption->setText(text);
    m_caption->setAccessibleName(onboardingSpokenText(text));
    updateGeometry();
}

QSize HowItWorksTab::sizeHint() const
{
    return {HowItWorksPage::columnWidth, heightForWidth(HowItWorksPage::columnWidth)};
}

QSize HowItWorksTab::minimumSizeHint() const
{
    const int width = int(std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(title()))) + 1;
    return {width, heightForWidth(HowItWorksPage::columnWidth)};
}

int HowItWorksTab::heightForWidth(int width) const
{
    int height = 2 * verticalPadding + titleHeight();
    if (m_active)
        height += captionGap + m_caption->heightForWidth(std::max(width - captionIndent, 1));
    return height;
}

void HowItWorksTab::resizeEvent(QResizeEvent* event)
{
    LatHoverButton::resizeEvent(event);
    const int width = std::max(this->width() - captionIndent, 1);
    m_caption->setGeometry(captionIndent, verticalPadding + titleHeight() + captionGap, width,
                           m_caption->heightForWidth(width));
}

void HowItWorksTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(titleFont());
    painter.setPen(QColor(m_active ? LatTheme::ink : LatTheme::muted));
    const QRectF line(0, verticalPadding, width(), titleHeight());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(titleFont()).elidedText(title(), Qt::ElideRight, line.width()));
    if (showsFocusRing())
        LatSurface::strokeBorder(painter, QRectF(rect()), 6, palette().color(QPalette::Active, QPalette::Highlight),
                                 LatTheme::focusRingWidth);
}

// Rule and column

HowItWorksTabRule::HowItWorksTabRule(QWidget* parent) : LatHairline(parent)
{
    // The bar grows by a device pixel about 30 times a second. A see-through rule would make
    // each of those steps repaint the column, the page and the window beneath the slice; it
    // paints the window's colour under itself instead, so a step repaints the rule alone.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HowItWorksTabRule::setFill(std::optional<qreal> fill)
{
    if (fill == m_fill)
        return;
    const int before = filledPixels(m_fill);
    const int after = filledPixels(fill);
    m_fill = fill;
    if (before == after)
        return; // the bar fills by whole device pixels: most steps of its 7 s draw nothing new
    if (before < 0 || after < 0) {
        update();
        return;
    }
    // Only the slice that changed.
    const qreal dpr = devicePixelRatioF();
    const int left = int(std::floor(std::min(before, after) / dpr));
    const int right = int(std::ceil(std::max(before, after) / dpr));
    update(QRect(left, 0, std::max(right - left, 1), height()));
}

int HowItWorksTabRule::filledPixels(std::optional<qreal> fill) const
{
    if (!fill)
        return -1;
    return int(std::lround(width() * std::clamp(*fill, 0.0, 1.0) * devicePixelRatioF()));
}

void HowItWorksTabRule::paintEvent(QPaintEvent* event)
{
    // One painter for all three: a painter's start on a widget costs more than these fills.
    QPainter painter(this);
    painter.fillRect(event->rect(), LatTheme::bg.resolve());
    painter.fillRect(rect(), LatTheme::line); // the hairline, as LatHairline draws it
    if (m_fill)
        painter.fillRect(QRectF(0, 0, filledPixels(m_fill) / devicePixelRatioF(), height()), LatTheme::accent);
}

HowItWorksTabColumn::HowItWorksTabColumn(QWidget* parent) : QWidget(parent), m_topLine(new LatHairline(this))
{
    installAccessibleFactory();
}

void HowItWorksTabColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Over the first tab's top edge, not in the layout.
    m_topLine->setGeometry(0, 0, width(), 1);
    m_topLine->raise();
}
