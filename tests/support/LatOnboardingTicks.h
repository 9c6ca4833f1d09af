#pragma once

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <initializer_list>

// The strip walk of an onboarding page driven by its loop ticker (the style and done pages):
// the page has tick(), focus(), strip() and ticker(). Both pages are checked the same way, so
// the checks live here once.

// Each tick moves the focus to the next of `walk`, on the page and on its strip.
template <typename Page>
void latExpectTicksWalk(Page& page, std::initializer_list<int> walk)
{
    for (const int expected : walk) {
        page.tick();
        EXPECT_EQ(page.focus(), expected);
        EXPECT_EQ(page.strip()->params().focusedIndex, expected);
    }
}

// The page's own ticker runs while the page is shown and moves the focus on to `next`.
template <typename Page>
void latExpectTickerReaches(Page& page, int next)
{
    EXPECT_TRUE(page.ticker()->isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.focus() == next; }, 10000));
}

// With reduce motion on, the ticker still fires but the focus stays on the first window, even
// after an explicit tick.
template <typename Page>
void latExpectTickerHoldsTheFirstWindow(Page& page)
{
    QTimer* timer = page.ticker()->template findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    QSignalSpy fired(timer, &QTimer::timeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired.count() >= 2; }, 10000));
    page.tick();
    EXPECT_EQ(page.focus(), 0);
    EXPECT_EQ(page.strip()->params().focusedIndex, 0);
}
