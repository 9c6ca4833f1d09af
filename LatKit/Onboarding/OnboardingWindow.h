#pragma once

#include "Core/App/LatOnboarding.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatWindowRouter.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

class LatFitScroll;
class LatPillButton;
class QHBoxLayout;
class QVariantAnimation;

// What the flow shows of each page: the title of its progress segment and the label of its
// Next button (empty on the last page, which has none).
namespace OnboardingFlow {
QString progressTitle(OnboardingPage page);
QString nextLabel(OnboardingPage page);
} // namespace OnboardingFlow

// One capsule of the progress: wide and in `accent` for the page shown, in `ink` for the pages
// behind, in `line` for those ahead; width and colour ease to a new page. A click goes to its
// page. A screen reader hears "<title>, page N of 7", and for the page shown, selected, "Current
// page".
class OnboardingSegment : public LatHoverButton
{
    Q_OBJECT
public:
    OnboardingSegment(OnboardingPage page, QWidget* parent = nullptr);

    OnboardingPage page() const { return m_page; }
    // Where it stands relative to the page shown.
    void setCurrent(OnboardingPage current, bool animated);
    // Whether its page is the one shown.
    bool isCurrent() const { return m_page == m_current; }
    // What a screen reader hears after the name of the current page's segment.
    static QString currentDescription() { return QStringLiteral("Current page"); }
    QColor color() const { return m_color; }
    qreal capsuleWidth() const { return m_width; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    OnboardingPage m_page;
    OnboardingPage m_current = OnboardingPage::welcome;
    qreal m_width = 14;
    QColor m_color;
    qreal m_fromWidth = 14, m_toWidth = 14;
    QColor m_fromColor, m_toColor;
    QVariantAnimation* m_animation;
};

// The page area: the page in its padding, and the slide from one page to the next. The page
// that leaves is kept as a picture while it slides out, so its timers stop at once.
class OnboardingPageArea : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingPageArea(QWidget* parent = nullptr);

    QWidget* page() const { return m_page; }
    // Puts `page` in place of the one shown; `forward` says the side it comes from. Under
    // reduce motion the pages cross-fade; with `animated` false it simply replaces.
    // `arrived` runs once the new page is in place and before the old one goes, so the focus
    // can move from the old page straight into the new one.
    void setPage(QWidget* page, bool forward, bool animated, const std::function<void()>& arrived = {});
    bool isSliding() const;

    static constexpr QMargins padding{40, 6, 40, 18};
    static constexpr qreal slideDistance = 24;
    // The room a page is made for, and the least room the area takes (its sides' padding may
    // shrink); a window that can't give it that scrolls the area.
    static constexpr QSize pageSize{640, 393};
    static constexpr QSize leastSize{pageSize.width() + 2 * 12, pageSize.height() + padding.top() + padding.bottom()};
    // Where the page sits when it isn't sliding.
    QRect pageRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Cover;
    void placePage();

    QPointer<QWidget> m_page;
    Cover* m_cover;
    QVariantAnimation* m_animation;
    qreal m_progress = 1;
    qreal m_direction = 1;
    bool m_slides = true;
};

// The onboarding's root view: the top bar with the mark and the name, the page area, and the
// bottom bar with the progress, "Set up later", Back and Next. The page changes only through
// go(); Return is Next, or "Start tiling" on the last page.
class OnboardingView : public QWidget
{
    Q_OBJECT
public:
    // The size the view is made for; a smaller window scrolls the page area.
    static constexpr QSize designSize{720, 520};

    explicit OnboardingView(OnboardingPage page = OnboardingPage::welcome, QWidget* parent = nullptr);

    OnboardingPage page() const { return m_page; }
    bool isForward() const { return m_forward; }
    bool accessibilityGranted() const { return m_granted; }
    bool isNextDisabled() const;
    QWidget* pageWidget() const;
    OnboardingPageArea* pageArea() const { return m_area; }
    // What holds the page area: it scrolls only while the view is smaller than its design size.
    LatFitScroll* pageScroll() const { return m_scroll; }
    QSize sizeHint() const override { return designSize; }

    // Moves to `target` on the next turn of the event loop (the direction is set at once);
    // nothing when it is the page shown.
    void go(OnboardingPage target);
    void back();
    void next();
    // The finish: completion flag, haptic, engine start, login item, close.
    void startTiling();

    // The bottom bar, for tests and the window.
    OnboardingSegment* segment(OnboardingPage page) const;
    LatPillButton* backButton() const { return m_back; }
    LatPillButton* nextButton() const { return m_next; }
    QAbstractButton* setUpLaterButton() const { return m_later; }

    // Return or Enter, whatever has the focus in the window (a segment, Back, a page's own
    // control): Next while it is shown and enabled, or "Start tiling" on the last page; Space
    // stays the focused button's. True when the key was one of them (a disabled Next takes it
    // too, so a focused button never acts on Return instead).
    bool handleDefaultKey(QKeyEvent* event);
    void defaultAction();

    // What the keyboard lands on when the window opens and after each page change: Next, "Start
    // tiling" on the last page, "Grant Access" while Next waits for access. Its description is
    // the page's title, so a screen reader reads the new page as the focus arrives.
    QWidget* primaryAction() const;
    // Puts the focus on the primary action and describes it by the page's title.
    void focusPrimaryAction();
    // The Tab stops in the order the eye reads them: the page's own controls, then the bottom
    // bar (segments, "Set up later", Back, Next). The top bar has none.
    QList<QWidget*> tabStops() const;

signals:
    void pageChanged(OnboardingPage page);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void showPage(bool animated);
    void setGranted(bool granted);
    void updateBar(bool animated);
    QWidget* makePage(OnboardingPage page);
    QString pageTitle() const;
    void describePrimaryAction();

    OnboardingPage m_page;
    bool m_forward = true;
    bool m_granted;
    OnboardingPageArea* m_area;
    LatFitScroll* m_scroll = nullptr;
    QList<OnboardingSegment*> m_segments;
    QAbstractButton* m_later;
    LatPillButton* m_back;
    LatPillButton* m_next;
    QPointer<QWidget> m_described;
    QMetaObject::Connection m_titleWatch;
};

// The window "lat-onboarding": "Welcome to Lattimo", exactly 720 × 520, without maximising,
// centred on the screen; on a screen without that room, as large as the screen allows (the page
// scrolls). Each opening starts a fresh view on the first page; closing discards
// it (an engine that the practice page started keeps running).
class OnboardingWindow : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingWindow(QWidget* parent = nullptr);

    // Null while the window is closed.
    OnboardingView* view() const { return m_view; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointer<OnboardingView> m_view;
};

LatWindowFactory latOnboardingWindow();
