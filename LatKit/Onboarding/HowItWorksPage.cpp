/*
 * Builds the page as a fixed-width column of tabs, one per scene, beside a rounded panel that
 * holds the active scene's demonstration over a footer with the scene title and either a text or
 * key caps. A one-second ticker counts ticks on the active scene, and after seven of them select()
 * moves to the next scene. select() swaps the tab highlight, rebuilds the demonstration inside a
 * fade, redraws the footer and restarts the progress animation that fills the active tab's rule. A
 * click goes through pick(), which sets m_userPicked; from then on ticks do nothing and the bar is
 * drawn full. Settings changes reach followStore(), which rewrites the captions, the swipe demo's
 * finger count and the footer, but only when the modifier glyphs or the finger count differ.
 */
#include "Onboarding/HowItWorksPage.h"

#include "Base/LatText.h"
#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatAccessibleRefocus.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Onboarding/FocusDemo.h"
#include "Onboarding/HowItWorksTab.h"
#include "Onboarding/HowItWorksTabColumn.h"
#include "Onboarding/HowItWorksTabRule.h"
#include "Onboarding/OnboardingCornerClip.h"
#include "Onboarding/OnboardingFade.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingPanelRule.h"
#include "Onboarding/OnboardingRiseEffect.h"
#include "Onboarding/OpenWindowDemo.h"
#include "Onboarding/SwipeDemo.h"
#include "Onboarding/WorkspacesDemo.h"
#include "Platform/ReduceMotion.h"

#include <QHBoxLayout>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

namespace {

using DemoScene = HowItWorksPage::DemoScene;

// Each call returns a new demonstration parented to `parent`. The final fallback runs only if
// `scene` holds a value outside the four enumerators, so callers always get a non-null widget to
// lay out.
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

// Takes items from the front until takeAt returns null, freeing both the widget and the layout
// item. For a spacer, widget() is null and deleting it does nothing.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

const QList<DemoScene>& HowItWorksPage::allScenes()
{
    // This order is also the enums' raw order, which sceneFromRaw, tab() and rule() rely on when
    // they index by int(scene).
    static const QList<DemoScene> scenes{DemoScene::open, DemoScene::focus, DemoScene::swipe, DemoScene::workspaces};
    return scenes;
}

std::optional<DemoScene> HowItWorksPage::sceneFromRaw(int raw)
{
    // Bounds check against the list size, so for example raw 4 or -1 yields nullopt.
    if (raw < 0 || raw >= allScenes().size())
        return std::nullopt;
    return allScenes()[raw];
}

DemoScene HowItWorksPage::nextScene(DemoScene scene)
{
    // Wraps with modulo: workspaces (3) gives (3 + 1) % 4 = 0, which is open. For any of the four
    // scenes the index stays within 0 to 3, so the dereference always finds a value.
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
        // With glyphs "⌃⌥" this reads "Hold ⌃⌥ and press ← or → …".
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
    // The text stays empty so showFooter draws caps: one per modifier glyph from latGraphemes,
    // then the two arrows.
    case DemoScene::focus: return {{}, latGraphemes(glyphs) + QStringList{QStringLiteral("←"), QStringLiteral("→")}};
    // Plain text because keys is empty; for example, 3 fingers gives "3-finger swipe".
    case DemoScene::swipe: return {QString::number(fingers) + QStringLiteral("-finger swipe"), {}};
    case DemoScene::workspaces: return {{}, latGraphemes(glyphs) + QStringList{QStringLiteral("1–9")}};
    }
    return {};
}

// Page

HowItWorksPage::HowItWorksPage(DemoScene scene, QWidget* parent)
    : QWidget(parent), m_scene(scene), m_progressAnimation(new QVariantAnimation(this))
{
    // The glyphs and finger count are cached so followStore can tell whether a later settings
    // change touches this page.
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
        // Only the starting scene's tab begins active, so only its caption is visible.
        tab->setActive(each == m_scene);
        // Clicks go through pick rather than select, so a user's choice also stops the automatic
        // rotation.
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
    // m_demoArea's own layout holds the demonstration; showDemo swaps the widget inside it.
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
    // showFooter empties and refills this widget; footerText and footerKeys read back what it
    // holds.
    m_footerKeys = new QWidget(footer);
    auto* keys = new QHBoxLayout(m_footerKeys);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(4);
    footerRow->addWidget(m_footerKeys, 0, Qt::AlignVCenter);
    column->addWidget(footer);

    body->addWidget(m_panel, 1, Qt::AlignTop);
    onboardingRise(m_panel, 0.4, 40, 0.97);

    // Both run after the tab loop, so m_tabs and m_rules are filled before anything indexes them
    // by scene.
    showDemo();
    showFooter();

    // The bar fills linearly: seven seconds that match seven ticks.
    m_progressAnimation->setStartValue(0.0);
    m_progressAnimation->setEndValue(1.0);
    m_progressAnimation->setDuration(int(progressDuration.count()));
    m_progressAnimation->setEasingCurve(QEasingCurve::Linear);
    // Each animation frame stores the value and redraws only the rules.
    connect(m_progressAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        drawBar();
    });
    // Draws the starting state before any frame: an empty bar, or a full one under reduced motion
    // or while the still switch is on.
    drawBar();

    // The ticker keeps firing after a user pick; tick itself returns early then.
    m_ticker = new OnboardingLoopTicker(this, tickInterval, [this] { tick(); });
    connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this, &HowItWorksPage::followStore);
    // A reduce-motion toggle redraws at once, because barFill then switches between full and the
    // current progress.
    connect(&LatReduceMotionService::shared(), &LatReduceMotionService::changed, this, &HowItWorksPage::drawBar);
}

qreal HowItWorksPage::barFill() const
{
    // For example, after a pick restartProgress sets m_progress to 0, yet this still returns 1, so
    // the chosen tab's rule is drawn full.
    if (m_userPicked || OnboardingMotion::reduceMotion() || OnboardingMotion::isStatic())
        return 1;
    return m_progress;
}

bool HowItWorksPage::isProgressRunning() const { return m_progressAnimation->state() == QAbstractAnimation::Running; }

// QList::value returns a null pointer for an index out of range instead of failing.
HowItWorksTab* HowItWorksPage::tab(DemoScene scene) const { return m_tabs.value(int(scene)); }
HowItWorksTabRule* HowItWorksPage::rule(DemoScene scene) const { return m_rules.value(int(scene)); }

// Relies on showFooter putting either one label or only key caps into m_footerKeys.
LatLabel* HowItWorksPage::footerText() const { return m_footerKeys->findChild<LatLabel*>(); }

QList<OnboardingKeycap*> HowItWorksPage::footerKeys() const
{
    QList<OnboardingKeycap*> result;
    QLayout* keys = m_footerKeys->layout();
    // Walks layout items rather than children, so the caps come back in legend order. qobject_cast
    // skips anything that is not a keycap.
    for (int i = 0; i < keys->count(); ++i)
        if (auto* key = qobject_cast<OnboardingKeycap*>(keys->itemAt(i)->widget()))
            result.append(key);
    return result;
}

void HowItWorksPage::select(DemoScene scene)
{
    // The count is reset first, so re-selecting the current scene also gives it a full seven
    // ticks.
    m_sceneTicks = 0;
    if (scene != m_scene) {
        tab(m_scene)->setActive(false);
        m_scene = scene;
        tab(m_scene)->setActive(true);
        // The old demonstration is replaced through the fade's callback, at the point
        // onboardingFadeChange calls it; the title and footer below change at once.
        onboardingFadeChange(m_demoArea, true, [this] { showDemo(); });
        m_footerTitle->setText(title(m_scene));
        showFooter();
    }
    restartProgress();
}

void HowItWorksPage::restartProgress()
{
    // Stopped first so that a running fill cannot overwrite the reset with its next value.
    m_progressAnimation->stop();
    m_progress = 0;
    drawBar();
    // After a pick or under reduced motion m_progress stays 0, and barFill makes the bar draw full
    // anyway.
    if (m_userPicked || OnboardingMotion::reduceMotion())
        return;
    // From the next turn, so the empty bar is drawn before it starts to fill.
    QTimer::singleShot(0, this, [this] {
        // Re-checked because a pick, a motion change or a hide can happen before this deferred
        // call runs. Stopping before starting rewinds a run left by an earlier deferred call.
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
    // Pre-increment: the tick that brings the count to 7 switches scenes, and select resets the
    // count to 0.
    if (++m_sceneTicks >= ticksPerScene)
        select(nextScene(m_scene));
}

void HowItWorksPage::pick(DemoScene scene)
{
    m_userPicked = true;
    // Captured before select overwrites m_scene.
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
    // Each time the page appears the bar starts again from empty. The deferred start also checks
    // that the page is still visible.
    restartProgress();
}

void HowItWorksPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Stopping leaves m_progress at its last value, so the bar stays drawn where it was.
    m_progressAnimation->stop();
}

void HowItWorksPage::followStore()
{
    const LatSettings& settings = LatSettingsStore::shared().settings();
    const QString glyphs = settings.modKey.symbol();
    const qint64 fingers = settings.swipeFingers;
    // Unrelated setting changes rebuild nothing.
    if (glyphs == m_glyphs && fingers == m_fingers)
        return;
    m_glyphs = glyphs;
    m_fingers = fingers;
    // Every tab's caption is rewritten, not only the visible one, because each is shown as soon as
    // its tab becomes active.
    for (HowItWorksTab* each : m_tabs)
        each->setCaption(caption(each->scene(), m_glyphs));
    // Only the swipe demonstration depends on the finger count; it is updated in place rather than
    // rebuilt.
    if (auto* swipe = qobject_cast<SwipeDemo*>(m_demo))
        swipe->setFingers(int(m_fingers));
    showFooter();
}

void HowItWorksPage::showDemo()
{
    // Made afresh for each scene: every demonstration starts from its first state.
    delete m_demo;
    // On the first call m_demo is still null, so the delete before this line does nothing.
    m_demo = makeDemo(m_scene, m_fingers, m_demoArea);
    m_demoArea->layout()->addWidget(m_demo);
    // Forces the layout to place the new demonstration now, so it has its geometry before it is
    // shown.
    m_demoArea->layout()->activate();
    m_demo->show();
}

void HowItWorksPage::showFooter()
{
    const Footer wanted = footer(m_scene, m_glyphs, m_fingers);
    QLayout* keys = m_footerKeys->layout();
    // The old label or caps are deleted first, so the footer holds either one label or exactly one
    // cap per legend.
    clearLayout(keys);
    // An empty key list selects the text form, as for open and swipe.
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

// The factory starts the page on the open scene, with no parent.
QWidget* latHowItWorksOnboardingPage() { return new HowItWorksPage(HowItWorksPage::DemoScene::open); }
