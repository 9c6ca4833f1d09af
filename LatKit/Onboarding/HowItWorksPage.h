#pragma once

// The second page of the onboarding: the row model in four short scenes. A column of tabs
// names the scenes and shows the active one's caption; a dark panel plays its demonstration
// and, in a footer, the keys or the gesture that do it. Scenes advance by themselves every
// seven ticks while a thin bar under the active tab fills, until the user picks a tab. The page
// reads the modifier set and the swipe finger count from the store and writes nothing.

#include "Kit/LatLabel.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <optional>

class HowItWorksTab;
class HowItWorksTabColumn;
class HowItWorksTabRule;
class OnboardingHeader;
class OnboardingKeycap;
class OnboardingLoopTicker;
class QVariantAnimation;

class HowItWorksPage : public QWidget
{
    Q_OBJECT
public:
    // The scenes in tab order; the raw values are 0 to 3.
    enum class DemoScene { open, focus, swipe, workspaces };
    static const QList<DemoScene>& allScenes();
    // Nil for any number but 0 to 3.
    static std::optional<DemoScene> sceneFromRaw(int raw);
    // The scene after `scene`; after the last comes the first.
    static DemoScene nextScene(DemoScene scene);
    // The tab's title, which also labels the panel's footer.
    static QString title(DemoScene scene);
    // The caption under the active tab, with `glyphs` the modifier set's glyphs ("⌃⌥").
    static QString caption(DemoScene scene, const QString& glyphs);
    // What the footer shows at its right: a text, or else key caps with these legends (each
    // glyph of the modifier set its own cap).
    struct Footer
    {
        QString text;
        QStringList keys;
        friend bool operator==(const Footer&, const Footer&) = default;
    };
    static Footer footer(DemoScene scene, const QString& glyphs, qint64 fingers);

    static constexpr std::chrono::milliseconds tickInterval{1000};
    static constexpr int ticksPerScene = 7;
    static constexpr std::chrono::milliseconds progressDuration{7000};
    static constexpr int columnWidth = 214;
    static constexpr int panelHeight = 288;
    static constexpr qreal panelRadius = 18;
    static constexpr int footerHeight = 38;
    static constexpr qreal keySize = 20;

    explicit HowItWorksPage(DemoScene scene = DemoScene::open, QWidget* parent = nullptr);

    DemoScene scene() const { return m_scene; }
    // Whether the user has clicked a tab; from then on nothing advances by itself.
    bool userPicked() const { return m_userPicked; }
    int sceneTicks() const { return m_sceneTicks; }
    // How far the bar's own fill has come, 0 to 1.
    qreal progress() const { return m_progress; }
    // The share of the active tab's bar that is drawn: all of it once the user picked, under
    // reduce motion and while the still switch is on; else the progress.
    qreal barFill() const;
    bool isProgressRunning() const;

    OnboardingHeader* header() const { return m_header; }
    HowItWorksTabColumn* tabColumn() const { return m_column; }
    HowItWorksTab* tab(DemoScene scene) const;
    HowItWorksTabRule* rule(DemoScene scene) const;
    QWidget* demoPanel() const { return m_panel; }
    // The area the demonstration plays in, and the demonstration of the active scene.
    QWidget* demoArea() const { return m_demoArea; }
    QWidget* demo() const { return m_demo; }
    LatLabel* footerTitle() const { return m_footerTitle; }
    // The footer's text, or null while it shows key caps.
    LatLabel* footerText() const;
    QList<OnboardingKeycap*> footerKeys() const;
    OnboardingLoopTicker* ticker() const { return m_ticker; }

    // Makes `scene` the active one (the caption fades in and the demonstration cross-fades,
    // both at once under reduce motion) and starts the bar again. Picking the active scene only
    // starts the count and the bar again.
    void select(DemoScene scene);
    // The bar snaps back to empty; unless the user picked or motion is reduced, it then fills
    // linearly over seven seconds from the next turn of the event loop, while the page shows.
    void restartProgress();
    // The ticker's step: seven ticks on a scene, then the next one, unless the user picked or
    // motion is reduced.
    void tick();
    // A click on a tab: the user's pick, for good.
    void pick(DemoScene scene);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString glyphs() const;
    void followStore();
    void showDemo();
    void showFooter();
    void drawBar();

    DemoScene m_scene;
    bool m_userPicked = false;
    int m_sceneTicks = 0;
    qreal m_progress = 0;
    QString m_glyphs;
    qint64 m_fingers = 0;

    OnboardingHeader* m_header;
    HowItWorksTabColumn* m_column;
    QList<HowItWorksTab*> m_tabs;
    QList<HowItWorksTabRule*> m_rules;
    QWidget* m_panel;
    QWidget* m_demoArea;
    QWidget* m_demo = nullptr;
    LatLabel* m_footerTitle;
    QWidget* m_footerKeys;
    OnboardingLoopTicker* m_ticker;
    QVariantAnimation* m_progressAnimation;
};
