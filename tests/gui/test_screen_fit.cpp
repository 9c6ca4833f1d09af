// Every window the application opens, on a 1366 × 768 laptop screen under a top panel: inside
// the usable area with its title bar, and still whole and usable there. CTest runs this suite
// again at 1.5× and 2× on such a screen (tests/CMakeLists.txt); at 1× it stands in for 1.5×.
#include "Core/App/LatWindowId.h"
#include "Feedback/LatFeedbackWindow.h"
#include "Kit/LatDisclosureButton.h"
#include "Kit/LatFitScroll.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatWindowRouter.h"
#include "Onboarding/OnboardingPageArea.h"
#include "Onboarding/OnboardingSegment.h"
#include "Onboarding/OnboardingWindow.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "SettingsWindow/AboutWindow.h"
#include "SettingsWindow/LatAboutContent.h"
#include "SettingsWindow/SettingsWindow.h"
#include "Updates/LatUpdateWindow.h"
#include "support/LatTestWindows.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The room a window's content and frame have on a 1366 × 768 screen under a 28-pixel top
// panel, less a 30-point title bar (a usual one at these scales; the offscreen platform's own
// frame is 2 pixels), in the application's points: at the scale the run draws at, and at 1.5
// in a run at 1×.
QRect laptopArea()
{
    const qreal scale = std::max<qreal>(1.5, qApp->devicePixelRatio());
    const int panel = int(std::ceil(28 / scale));
    const int titleBar = 30;
    return {0, panel + titleBar, int(1366 / scale), int((768 - 28) / scale) - titleBar};
}

// `child` lies whole inside what `window` shows of it (scrolled into view, not cut by a scroll
// area's viewport or the window's edge).
::testing::AssertionResult inView(const QWidget& window, const QWidget& child)
{
    QRect rect(child.mapTo(&window, QPoint(0, 0)), child.size());
    for (const QWidget* up = child.parentWidget(); up && up != &window; up = up->parentWidget()) {
        const QRect clip(up->mapTo(&window, QPoint(0, 0)), up->size());
        if (!clip.contains(rect))
            return ::testing::AssertionFailure() << layoutcheck::describe(&child).toStdString() << " is cut by "
                                                 << layoutcheck::describe(up).toStdString();
    }
    if (!window.rect().contains(rect))
        return ::testing::AssertionFailure() << layoutcheck::describe(&child).toStdString() << " is off the window";
    return ::testing::AssertionSuccess();
}

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// What a window needs to be usable once it is on the small screen: the controls that finish it.
struct Case
{
    const char* what;
    std::function<QWidget*()> open;
    std::function<QList<QWidget*>(QWidget* window)> mustShow;
};

} // namespace

// Each window opens inside the area, frame and title bar included, nothing in it is cut or
// overlapping, and the controls that finish it can be reached: in view, or scrolled into view
// when they take the focus. Where the window had to become smaller than it is made, its
// content scrolls instead of being squeezed.
TEST(ScreenFit, EveryWindowOpensInsideALaptopScreenAndWorksThere)
{
    // The pages at rest from the start, so the pictures show them whole.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    latRegisterAppWindows();
    auto& router = LatWindowRouter::shared();
    const QRect area = laptopArea();
    router.setAvailableArea([area](const QWidget*) { return area; });
    auto update = std::make_unique<LatUpdateWindow>();

    const Case cases[] = {
        {"onboarding", [&] { return router.open(LatWindowId::onboarding); },
         [](QWidget* w) -> QList<QWidget*> {
             auto* view = static_cast<OnboardingWindow*>(w)->view();
             return {view->nextButton(), view->segment(OnboardingPage::done)};
         }},
        {"settings", [&] { return router.open(LatWindowId::settings); }, [](QWidget*) { return QList<QWidget*>{}; }},
        {"about", [&] { return router.open(LatWindowId::about); },
         [](QWidget* w) -> QList<QWidget*> {
             auto* content = static_cast<LatAboutWindowView*>(w)->content();
             return {content->updateButton(), content->feedbackButton()};
         }},
        {"feedback", [&] { return router.open(LatWindowId::feedback); },
         [](QWidget* w) -> QList<QWidget*> {
             auto* view = static_cast<LatFeedbackView*>(w);
             return {view->messageEditor(), view->cancelButton(), view->sendButton()};
         }},
        {"feedback with what's included open",
         [&] {
             auto* view = static_cast<LatFeedbackView*>(router.open(LatWindowId::feedback));
             if (!view->showDetails())
                 view->detailsDisclosure()->click();
             // Something to send, so that "Open email" takes the focus.
             view->messageEditor()->setPlainText(QStringLiteral("The row jumps."));
             return view;
         },
         [](QWidget* w) -> QList<QWidget*> {
             auto* view = static_cast<LatFeedbackView*>(w);
             return {view->messageEditor(), view->preview(), view->sendButton()};
         }},
        {"update found",
         [&] {
             update->showUpdateFound({"2.0", "42", QUrl("https://lattimo.example/download"),
                                      QStringLiteral("Faster.\nFewer bugs.\n").repeated(12)},
                                     "1.0.0", [](auto) {});
             return update.get();
         },
         [](QWidget* w) -> QList<QWidget*> {
             QList<QWidget*> buttons;
             for (QWidget* b : w->findChildren<QAbstractButton*>())
                 if (b->isVisibleTo(w))
                     buttons << b;
             return buttons;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* window = c.open();
        ASSERT_NE(window, nullptr);
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << "frame " << text(window->frameGeometry()) << " in the area " << text(area) << " at "
            << qApp->devicePixelRatio();
        kit::saveArtifact(
            kit::render(*window),
            QStringLiteral("screen-fit-%1.png").arg(QString(c.what).replace(QRegularExpression("[^a-z]+"), "-")));
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(*window));
        // What a scroll area holds keeps the least size it works at.
        for (const LatFitScroll* scroll : window->findChildren<LatFitScroll*>()) {
            const QWidget* content = scroll->widget();
            EXPECT_GE(content->height(), content->minimumSizeHint().height())
                << qPrintable(layoutcheck::describe(content));
            EXPECT_GE(content->width(), content->minimumSizeHint().width())
                << qPrintable(layoutcheck::describe(content));
            // A bar shows exactly while its content needs it, from the first frame on.
            EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), content->width() > scroll->viewport()->width());
            EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), content->height() > scroll->viewport()->height());
        }
        for (QWidget* control : c.mustShow(window)) {
            control->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            EXPECT_TRUE(inView(*window, *control));
        }
        window->close();
    }
    // The message box keeps its least height with the preview open, however small the window.
    auto* feedback = static_cast<LatFeedbackView*>(router.open(LatWindowId::feedback));
    ASSERT_TRUE(feedback->showDetails());
    EXPECT_GE(feedback->messageEditor()->parentWidget()->height(), LatFeedbackView::messageMinimumHeight);
}
