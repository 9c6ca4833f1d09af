// The kit's status dot: its ring, which runs only while it may and grows past the dot's frame,
// and what a screen reader makes of it.

#include "Kit/LatStatusDot.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "test_kit_support.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

QColor rgb(int r, int g, int b, qreal a = 1)
{
    QColor c(r, g, b);
    c.setAlphaF(float(a));
    return c;
}

// A dot of 10 in the middle of a row, with a neighbour added after it on each side.
struct DotRow
{
    explicit DotRow(bool pings)
    {
        window.resize(120, 60);
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        dot = new LatStatusDot(LatTheme::success, pings, 10);
        layout->addWidget(dot, 0, Qt::AlignCenter);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    LatStatusDot* dot;
};

} // namespace

TEST(LatStatusDot, RingOnlyWhilePingingWithMotion)
{
    const struct
    {
        bool pings, reduceMotion, ring;
    } cases[] = {{false, false, false}, {false, true, false}, {true, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pings " << c.pings << " reduce motion " << c.reduceMotion);
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(c.reduceMotion);
        DotRow row(c.pings);
        EXPECT_EQ(row.dot->isRingShown(), c.ring);
        EXPECT_EQ(row.dot->size(), QSize(10, 10));
        EXPECT_EQ(row.dot->focusPolicy(), Qt::NoFocus);
    }
}

TEST(LatStatusDot, SwitchingPingsShowingAndReduceMotionRestartsOrStopsTheRing)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    DotRow row(false);
    LatStatusDot* dot = row.dot;
    EXPECT_FALSE(dot->isRingShown());

    dot->setPings(true);
    EXPECT_TRUE(dot->isRingShown());
    EXPECT_EQ(dot->ringProgress(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dot->ringProgress() > 0.2; }, 5000));

    dot->setPings(false);
    EXPECT_FALSE(dot->isRingShown());

    // Hidden, nothing runs; shown again, the ring starts over from the dot.
    dot->setPings(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dot->ringProgress() > 0.2; }, 5000));
    row.window.hide();
    EXPECT_FALSE(dot->isRingShown());
    row.window.show();
    EXPECT_TRUE(dot->isRingShown());
    EXPECT_EQ(dot->ringProgress(), 0);

    reduce->setOn(true);
    EXPECT_FALSE(dot->isRingShown());
    reduce->setOn(false);
    EXPECT_TRUE(dot->isRingShown());
}

TEST(LatStatusDot, RingGrowsBeyondTheDotsFrameOverLaterNeighbours)
{
    kit::Appearance appearance(false);
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    DotRow row(true);
    LatStatusDot* dot = row.dot;
    // A neighbour that fills its room, added after the dot and lying under the ring's path.
    auto* neighbour = new QWidget(&row.window);
    neighbour->setAutoFillBackground(true);
    QPalette palette = neighbour->palette();
    palette.setColor(QPalette::Window, Qt::white);
    neighbour->setPalette(palette);
    neighbour->setGeometry(dot->geometry().right() + 1, 0, 30, 60);
    neighbour->show();

    const QPointF centre = QRectF(dot->geometry()).center();
    // Far enough into the cycle that the ring is well past the dot and still visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dot->ringProgress() > 0.4 && dot->ringProgress() < 0.8; }, 10000));
    const qreal t = dot->ringProgress(); // stands still while nothing runs the event loop
    const QImage image = kit::render(row.window);
    const qreal radius = 5 * (1 + 1.4 * t);
    const QColor success = rgb(0x2F, 0x7D, 0x4F);
    const qreal alpha = 0.5 * (1 - t);
    // Right of the dot's frame, over the white neighbour; left of it, over nothing.
    const qreal inside = (5 + radius) / 2;
    EXPECT_TRUE(kit::sameColor(image.pixelColor(int(centre.x() + inside), int(centre.y())),
                               kit::over(rgb(0x2F, 0x7D, 0x4F, alpha), rgb(255, 255, 255)), 6));
    EXPECT_TRUE(
        kit::sameColor(image.pixelColor(int(centre.x() - inside), int(centre.y())), rgb(0x2F, 0x7D, 0x4F, alpha), 6));
    // Beyond the ring, nothing; the dot itself stays whole.
    EXPECT_TRUE(kit::sameColor(image.pixelColor(int(centre.x() + radius + 2), int(centre.y())), rgb(255, 255, 255)));
    EXPECT_EQ(image.pixelColor(int(centre.x() - radius - 2), int(centre.y())).alpha(), 0);
    EXPECT_TRUE(kit::sameColor(image.pixelColor(int(centre.x()), int(centre.y())), success));
    // The dot's own place in the row is unchanged.
    EXPECT_EQ(dot->size(), QSize(10, 10));
}

namespace {

// Counts the paint events a widget gets and where.
struct PaintLog : QObject
{
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    QList<QRect> rects;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects.append(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

} // namespace

TEST(LatStatusDot, RingFramesThatChangeNoPixelAreNotPainted)
{
    kit::Appearance appearance(false);
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    // A faint, slow-growing ring: over its 1.6 s its radius moves 0.1 of a pixel and its
    // opacity 0.01, a few dozen frames that draw only a handful of different rings.
    const LatStatusDot::Pulse faint{1.02, 0.01, 1600, QPointF(0, 0), QPointF(0.58, 1), [] { return true; }};
    QWidget window;
    window.resize(120, 60);
    auto* dot = new LatStatusDot(faint, LatTheme::success, true, 10, &window);
    dot->move(55, 25);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* ring = nullptr;
    for (QWidget* child : window.findChildren<QWidget*>())
        if (child != dot && child->metaObject()->className() == QByteArray("LatStatusDotRing"))
            ring = child;
    ASSERT_NE(ring, nullptr);

    // One whole cycle, from early in one to early in the next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dot->ringProgress() > 0.05 && dot->ringProgress() < 0.3; }, 10000));
    PaintLog log(ring);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dot->ringProgress() > 0.9; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dot->ringProgress() < 0.3; }, 10000));
    // 0.1 px is under 7 of the radius's 1/64-pixel steps, 0.01 under 3 of the opacity's
    // 256: a dozen or so different rings, not a paint per animation frame.
    EXPECT_LE(log.rects.size(), 16);
    EXPECT_GE(log.rects.size(), 1);
}

TEST(LatStatusDot, ScreenReaderSkipsItUnlessNamed)
{
    DotRow row(true);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row.dot);
    ASSERT_NE(iface, nullptr);
    EXPECT_TRUE(iface->state().invisible);
    EXPECT_FALSE(iface->state().focusable);
    row.dot->setAccessibleName("Engine running");
    EXPECT_FALSE(iface->state().invisible);
    EXPECT_EQ(iface->role(), QAccessible::Graphic);
    EXPECT_EQ(iface->text(QAccessible::Name), "Engine running");
    // The ring is never reached.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&row.window);
    for (int i = 0; i < window->childCount(); ++i) {
        if (window->child(i) != iface) {
            EXPECT_TRUE(window->child(i)->state().invisible);
        }
    }
}

namespace {

QWidget* ringOf(QWidget& window, LatStatusDot* dot)
{
    for (QWidget* child : window.findChildren<QWidget*>())
        if (child != dot && child->metaObject()->className() == QByteArray("LatStatusDotRing"))
            return child;
    return nullptr;
}

void fill(QWidget* widget, const QColor& color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// A pinging dot of 10 in the middle of a white card that fills the window.
struct DotOnCard
{
    DotOnCard()
    {
        window.resize(120, 60);
        card = new QWidget(&window);
        card->setGeometry(window.rect());
        fill(card, Qt::white);
        dot = new LatStatusDot(LatTheme::success, true, 10, card);
        dot->move(55, 25);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        ring = ringOf(window, dot);
    }
    // Over the card, the ring paints alone once it has its picture of the card.
    bool ringCoversCard() const { return ring && ring->testAttribute(Qt::WA_OpaquePaintEvent); }
    // A pixel of the ring's square that the ring itself never reaches.
    QColor cornerPixel()
    {
        const QImage image = kit::render(window);
        return image.pixelColor(ring->geometry().topLeft());
    }
    QWidget window;
    QWidget* card;
    LatStatusDot* dot;
    QWidget* ring = nullptr;
};

} // namespace

TEST(LatStatusDot, OverAnOpaqueSurfaceAFramePaintsTheRingAloneAndLooksTheSame)
{
    kit::Appearance appearance(false);
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    DotOnCard row;
    ASSERT_NE(row.ring, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.ringCoversCard(); }, 5000));

    PaintLog card(row.card);
    PaintLog ring(row.ring);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring.rects.size() >= 5; }, 10000));
    EXPECT_TRUE(card.rects.isEmpty()) << card.rects.size() << " paints of the card";

    // As it looked see-through: the ring over the card, the dot whole, the card beyond.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.dot->ringProgress() > 0.4 && row.dot->ringProgress() < 0.8; }, 10000));
    const qreal t = row.dot->ringProgress();
    const QImage image = kit::render(row.window);
    const QPointF centre = QRectF(row.dot->geometry()).center();
    const qreal radius = 5 * (1 + 1.4 * t);
    const QColor success = rgb(0x2F, 0x7D, 0x4F);
    for (const qreal dx : {-(5 + radius) / 2, (5 + radius) / 2}) {
        SCOPED_TRACE(dx);
        EXPECT_TRUE(kit::sameColor(image.pixelColor(int(centre.x() + dx), int(centre.y())),
                                   kit::over(rgb(0x2F, 0x7D, 0x4F, 0.5 * (1 - t)), rgb(255, 255, 255)), 6));
    }
    EXPECT_TRUE(kit::sameColor(image.pixelColor(int(centre.x()), int(centre.y())), success));
    EXPECT_TRUE(kit::sameColor(image.pixelColor(int(centre.x() + radius + 2), int(centre.y())), rgb(255, 255, 255)));
}

TEST(LatStatusDot, WhatChangesBeneathTheRingShowsThroughIt)
{
    kit::Appearance appearance(false);
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    const struct
    {
        const char* change;
        std::function<void(DotOnCard&)> apply;
        QColor corner;
    } cases[] = {
        {"the card's colour", [](DotOnCard& row) { fill(row.card, Qt::black); }, rgb(0, 0, 0)},
        {"the dot's colour", [](DotOnCard& row) { row.dot->setColor(LatTheme::danger); }, rgb(255, 255, 255)},
        {"the dot's place",
         [](DotOnCard& row) {
             auto* patch = new QWidget(row.card);
             patch->setGeometry(0, 0, 30, 60);
             fill(patch, Qt::black);
             patch->lower();
             patch->show();
             row.dot->move(10, 25);
         },
         rgb(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        DotOnCard row;
        ASSERT_TRUE(QTest::qWaitFor([&] { return row.ringCoversCard(); }, 5000));
        c.apply(row);
        ASSERT_NE(row.ring, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return kit::sameColor(row.cornerPixel(), c.corner, 2); }, 5000))
            << qPrintable(row.cornerPixel().name());
        // The dot itself, in the ring's middle.
        const QImage image = kit::render(row.window);
        EXPECT_TRUE(kit::sameColor(image.pixelColor(QRectF(row.dot->geometry()).center().toPoint()),
                                   row.dot->color().resolve()));
    }
}

TEST(LatStatusDot, AWidgetAboveTheRingIsNotPartOfItsPicture)
{
    kit::Appearance appearance(false);
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    DotOnCard row;
    // A translucent veil over the card's face and the ring, stacked above both within the card
    // (as a card's border is).
    struct Veil : QWidget
    {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 255, 128)); }
    };
    auto* veil = new Veil(row.card);
    veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    veil->setGeometry(row.card->rect());
    veil->show();
    veil->raise();
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.ringCoversCard(); }, 5000));
    PaintLog ring(row.ring);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring.rects.size() >= 3; }, 10000));
    // The veil laid once over the card, not once more from the ring's picture.
    EXPECT_TRUE(kit::sameColor(row.cornerPixel(), kit::over(QColor(0, 0, 255, 128), rgb(255, 255, 255)), 2))
        << qPrintable(row.cornerPixel().name(QColor::HexArgb));
}
