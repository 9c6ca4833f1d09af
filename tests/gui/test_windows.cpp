#include "Core/App/LatWindowId.h"
#include "Feedback/LatFeedbackWindow.h"
#include "Kit/LatWindowRouter.h"
#include "Onboarding/OnboardingWindow.h"
#include "Settings/AboutWindow.h"
#include "Settings/SettingsWindow.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
void registerAll()
{
    auto& router = LatWindowRouter::shared();
    router.registerScene(latSettingsWindow());
    router.registerScene(latOnboardingWindow());
    router.registerScene(latAboutWindow());
    router.registerScene(latFeedbackWindow());
}
} // namespace

TEST(WindowScenes, TitlesAndSizes)
{
    registerAll();
    struct Expect
    {
        QString id;
        QString title;
        QSize minimum;
        QSize maximum;
        QSize size;
    };
    const QSize unbounded(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const Expect rows[] = {
        {LatWindowId::settings, "Settings", {680, 460}, unbounded, {760, 540}},
        {LatWindowId::onboarding, "Welcome to Lattimo", {720, 520}, {720, 520}, {720, 520}},
        {LatWindowId::about, "About Lattimo", {420, 400}, {420, 400}, {420, 400}},
        {LatWindowId::feedback, "Send feedback", {460, 420}, {460, 420}, {460, 420}},
    };
    for (const auto& row : rows) {
        QWidget* w = LatWindowRouter::shared().open(row.id);
        ASSERT_NE(w, nullptr) << row.id.toStdString();
        EXPECT_EQ(w->windowTitle(), row.title);
        EXPECT_EQ(w->minimumSize(), row.minimum);
        EXPECT_EQ(w->maximumSize(), row.maximum);
        EXPECT_EQ(w->size(), row.size);
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(LatWindowRouter::shared().sceneIds(),
              (QStringList{LatWindowId::settings, LatWindowId::onboarding, LatWindowId::about, LatWindowId::feedback}));
}

TEST(WindowRouter, CreatesOnceThenShowsTheSameWindowAgain)
{
    registerAll();
    auto& router = LatWindowRouter::shared();
    EXPECT_EQ(router.window(LatWindowId::about), nullptr);
    QSignalSpy opened(&router, &LatWindowRouter::windowOpened);
    QWidget* first = router.open(LatWindowId::about);
    first->close();
    EXPECT_FALSE(first->isVisible());
    QWidget* again = router.open(LatWindowId::about);
    EXPECT_EQ(first, again);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(opened.count(), 2);
    EXPECT_EQ(router.open("lat-nothing"), nullptr);
}
