#pragma once

#include "Core/App/LatOnboarding.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class LatFitScroll;
class LatPillButton;
class OnboardingPageArea;
class OnboardingSegment;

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
