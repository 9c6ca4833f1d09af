#pragma once

// Onboarding pages alone in the rectangle the onboarding window gives them: the check that a
// page fits without cutting anything, and its pictures in both appearances.

#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingMotion.h"
#include "test_kit_support.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace onboardingtest {

// The page area inside the window's bars.
inline constexpr QSize pageSize{640, 393};

// Turns the still switch on for the life of the object: entrances show their final state.
struct StillPictures
{
    StillPictures() { OnboardingMotion::setStatic(true); }
    ~StillPictures() { OnboardingMotion::setStatic(false); }
};

// A page alone in a window of exactly the page area, on the window background, shown.
template <class Page>
struct PageFrame
{
    explicit PageFrame(Page* made = new Page)
    {
        latWindowBackground(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = made;
        layout->addWidget(page);
        window.setFixedSize(pageSize);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    Page* page;
};

// The page asks for no more than the page area, and every shown piece lies inside it, texts
// at their full wrapped height. The page's texts wrap, so its least height is the one for the
// page's width (asked without a width, a wrapping title counts one word a line).
inline void expectFits(QWidget* page)
{
    ASSERT_TRUE(page->layout());
    EXPECT_LE(page->layout()->totalMinimumHeightForWidth(pageSize.width()), pageSize.height());
    EXPECT_LE(page->minimumSizeHint().width(), pageSize.width());
    ASSERT_EQ(page->size(), pageSize);
    const QRect bounds = page->rect();
    for (const QWidget* child : page->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(page))
            continue;
        const QRect rect(child->mapTo(page, QPoint(0, 0)), child->size());
        EXPECT_TRUE(bounds.contains(rect)) << child->metaObject()->className() << " at " << rect.x() << "," << rect.y()
                                           << " " << rect.width() << "x" << rect.height();
    }
    for (const LatLabel* text : page->findChildren<LatLabel*>()) {
        if (text->isVisibleTo(page)) {
            EXPECT_GE(text->height(), text->heightForWidth(text->width())) << qPrintable(text->text());
        }
    }
}

// Saves build/artifacts/onboarding-page-<name>-{light,dark}.png of the window.
inline void savePictures(QWidget& window, const QString& name)
{
    kit::Appearance appearance(false);
    for (const bool dark : {false, true}) {
        appearance.set(dark);
        QCoreApplication::processEvents();
        kit::saveArtifact(kit::render(window, 2),
                          QStringLiteral("onboarding-page-%1-%2.png").arg(name, dark ? "dark" : "light"));
    }
}

} // namespace onboardingtest
