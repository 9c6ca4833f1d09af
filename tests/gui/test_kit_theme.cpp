/*
 * Checks the theme through what it paints or computes. A widget paints one stripe per colour
 * token, and its pixels are compared with each token's light and dark value. A real keycap in a
 * window must repaint in place when the appearance flips, and bg must follow a faked system
 * preference. The ease and spring curves are sampled for their shape, faked reduce-motion must
 * collapse honouring durations, and continuous rectangles are probed point by point against
 * circular corners and a capsule. Each appearance change goes through the kit::Appearance object
 * made at the start of a test.
 */
#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettings.h"
#include "Kit/LatKeycap.h"
#include "Kit/LatSurface.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "Platform/fake/FakeSystemAppearance.h"
#include "test_kit_support.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace {

QColor rgb(quint32 value, qreal alpha = 1)
{
    // Splits a packed 0xRRGGBB value into bytes, so 0xA43A0A gives red 0xA4, green 0x3A and blue
    // 0x0A. Alpha is set separately, which lets token rows give translucent values such as 0.03.
    QColor c((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    c.setAlphaF(float(alpha));
    return c;
}

// Paints one stripe per token, resolved while painting, as a window would.
class Swatches : public QWidget
{
public:
    // Each stripe is four pixels high, so the 28 rows of tokenRows give a 10×112 widget.
    // Connecting the shared appearance's changed signal to update makes the widget repaint itself
    // on a flip, as a window would.
    explicit Swatches(QList<const LatColor*> tokens) : m_tokens(std::move(tokens))
    {
        resize(10, 4 * int(m_tokens.size()));
        connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    }
    int paints = 0;

protected:
    // The token is dereferenced inside the paint, so each stripe shows the value for the
    // appearance current at that paint, not at construction. Stripe i covers rows 4i to 4i+3.
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter p(this);
        for (int i = 0; i < m_tokens.size(); ++i)
            p.fillRect(QRect(0, 4 * i, 10, 4), *m_tokens[i]);
    }

private:
    // Holds pointers to the theme's tokens, not colour values, so a later paint can show a
    // different colour for the same token.
    QList<const LatColor*> m_tokens;
};

// One expected pair per token. The name only labels failures, and light and dark are what the
// stripe must show in each appearance.
struct TokenRow
{
    const char* name;
    const LatColor* token;
    QColor light;
    QColor dark;
};

const QList<TokenRow>& tokenRows()
{
    // Static, so every call returns the same list, and stripe i painted by Swatches stays in step
    // with row i read by the test.
    static const QList<TokenRow> rows = {
        {"bg", &LatTheme::bg, rgb(0xF5F4F2), rgb(0x121110)},
        {"raised", &LatTheme::raised, rgb(0xFBFAF8), rgb(0x1A1917)},
        {"fill", &LatTheme::fill, rgb(0x141413, 0.03), rgb(0xFFFFFF, 0.03)},
        {"fillStrong", &LatTheme::fillStrong, rgb(0x141413, 0.06), rgb(0xFFFFFF, 0.07)},
        {"chip", &LatTheme::chip, rgb(0xE8E6E2), rgb(0x2A2826)},
        {"ink", &LatTheme::ink, rgb(0x141413), rgb(0xF5F4F2)},
        {"muted", &LatTheme::muted, rgb(0x66635E), rgb(0xA29E97)},
        {"accent", &LatTheme::accent, rgb(0xA43A0A), rgb(0xE07A4A)},
        {"line", &LatTheme::line, rgb(0x141413, 0.12), rgb(0xFFFFFF, 0.10)},
        {"lineSoft", &LatTheme::lineSoft, rgb(0x141413, 0.07), rgb(0xFFFFFF, 0.06)},
        {"buttonBg", &LatTheme::buttonBg, rgb(0x000000), rgb(0xF5F4F2)},
        {"buttonInk", &LatTheme::buttonInk, rgb(0xFFFFFF), rgb(0x121110)},
        {"buttonHover", &LatTheme::buttonHover, rgb(0x2A2927), rgb(0xFFFFFF)},
        {"panel", &LatTheme::panel, rgb(0x141413), rgb(0x0C0B0A)},
        {"success", &LatTheme::success, rgb(0x2F7D4F), rgb(0x5DBB84)},
        {"warning", &LatTheme::warning, rgb(0xB5701A), rgb(0xE3A65A)},
        {"danger", &LatTheme::danger, rgb(0xB3261E), rgb(0xF07167)},
        // Panels stay dark, and what sits on them light, in both appearances.
        {"panelInk", &LatTheme::panelInk, rgb(0xF5F4F2), rgb(0xF5F4F2)},
        {"panelMuted", &LatTheme::panelMuted, rgb(0xF5F4F2, 0.55), rgb(0xF5F4F2, 0.55)},
        {"panelLine", &LatTheme::panelLine, rgb(0xFFFFFF, 0.10), rgb(0xFFFFFF, 0.10)},
        {"panelAccent", &LatTheme::panelAccent, rgb(0xE07A4A), rgb(0xE07A4A)},
        {"trafficLights[0]", &LatTheme::trafficLights[0], rgb(0xFF5F57), rgb(0xFF5F57)},
        {"trafficLights[1]", &LatTheme::trafficLights[1], rgb(0xFEBC2E), rgb(0xFEBC2E)},
        {"trafficLights[2]", &LatTheme::trafficLights[2], rgb(0x28C840), rgb(0x28C840)},
        {"olive", &LatTheme::olive, rgb(0x000000), rgb(0xF5F4F2)},
        {"lime", &LatTheme::lime, rgb(0xA43A0A), rgb(0xE07A4A)},
        {"limeTint", &LatTheme::limeTint, rgb(0xE8E6E2), rgb(0x2A2826)},
        {"offWhite", &LatTheme::offWhite, rgb(0xF5F4F2), rgb(0x121110)},
    };
    return rows;
}

} // namespace

TEST(LatTheme, EveryTokenPaintsItsLightAndDarkValue)
{
    kit::Appearance appearance(false);
    QList<const LatColor*> tokens;
    for (const TokenRow& row : tokenRows())
        tokens << row.token;
    Swatches swatches(tokens);

    // One widget serves both passes, so the dark pass shows that the same token pointers now
    // resolve to dark values.
    for (const bool dark : {false, true}) {
        appearance.set(dark);
        const QImage image = kit::render(swatches);
        for (int i = 0; i < tokenRows().size(); ++i) {
            const TokenRow& row = tokenRows()[i];
            // Samples the middle of stripe i at x 5 of 10 and y 4i+2. For i = 3 (fillStrong) that
            // is y 14.
            EXPECT_TRUE(kit::sameColor(image.pixelColor(5, 4 * i + 2), dark ? row.dark : row.light, 1))
                << row.name << (dark ? " dark" : " light");
        }
    }
}

TEST(LatTheme, AppearanceChangeRepaintsTheSameWidgets)
{
    kit::Appearance appearance(false);
    QWidget window;
    window.resize(200, 80);
    latWindowBackground(&window);
    // At 20,20, the window pixel 23,31 is the keycap's own 3,11, the point the keycap test reads
    // as chip fill, clear of the border and label.
    auto* cap = new LatKeycap("K", &window);
    cap->move(20, 20);
    int capPaints = 0;
    // Counts the keycap's paint events without subclassing it. Returning false lets each paint
    // still reach the keycap.
    struct Counter : QObject
    {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter(&capPaints);
    cap->installEventFilter(&counter);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Waits for a first paint, so the count taken next separates a repaint caused by the
    // appearance change from the initial show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return capPaints > 0; }));
    const int before = capPaints;
    const QImage light = window.grab().toImage();
    EXPECT_TRUE(kit::sameColor(light.pixelColor(5, 5), rgb(0xF5F4F2)));
    EXPECT_TRUE(kit::sameColor(light.pixelColor(23, 31), rgb(0xE8E6E2)));

    appearance.set(true);
    // The repaint arrives through the event loop, so the test waits up to five seconds. grab would
    // paint anyway, so only the count shows that the live widget repainted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return capPaints > before; }, 5000));
    const QImage dark = window.grab().toImage();
    // The same keycap object is still the window's child, so the change repaints widgets rather
    // than rebuilding them.
    EXPECT_EQ(window.findChild<LatKeycap*>(), cap);
    EXPECT_TRUE(kit::sameColor(dark.pixelColor(5, 5), rgb(0x121110)));
    EXPECT_TRUE(kit::sameColor(dark.pixelColor(23, 31), rgb(0x2A2826)));

    // While the setting follows the system, the desktop's preference decides.
    LatScopedFake<LatSystemAppearanceService, FakeSystemAppearance> system;
    // bg is read straight after each change, so following the fake's dark flag must take effect at
    // once, without a repaint.
    LatAppearance::apply(LatSettings::AppearanceMode::system);
    EXPECT_TRUE(kit::sameColor(LatTheme::bg, rgb(0xF5F4F2)));
    system->setDark(true);
    EXPECT_TRUE(kit::sameColor(LatTheme::bg, rgb(0x121110)));
}

TEST(LatTheme, EaseStartsFastAndLandsSoftly)
{
    const LatMotion& ease = LatTheme::ease();
    // 500 ms is also the duration the hover animation in the reduce-motion test must keep.
    EXPECT_EQ(ease.durationMs, 500);
    EXPECT_DOUBLE_EQ(ease.curve.valueForProgress(0), 0);
    EXPECT_NEAR(ease.curve.valueForProgress(1), 1, 1e-9);
    // The cubic (0.22, 1)(0.36, 1): about 96 % of the way at half time.
    EXPECT_NEAR(ease.curve.valueForProgress(0.5), 0.961, 0.01);
    // Fast start: more than 40 % of the way after the first 10 % of the time.
    EXPECT_GT(ease.curve.valueForProgress(0.1), 0.4);
    qreal last = 0;
    // Across 100 steps the curve may never go back or pass 1, allowing 1e-9 for rounding, so it
    // has no overshoot.
    for (int i = 1; i <= 100; ++i) {
        const qreal v = ease.curve.valueForProgress(i / 100.0);
        EXPECT_GE(v, last - 1e-9);
        EXPECT_LE(v, 1 + 1e-9);
        last = v;
    }
}

TEST(LatTheme, SpringSettlesWithoutVisibleBounce)
{
    const LatMotion& spring = LatTheme::spring();
    // Response 0.45 s at damping 0.9 comes to rest in a little over half a second.
    EXPECT_GT(spring.durationMs, 450);
    EXPECT_LT(spring.durationMs, 800);
    EXPECT_NEAR(spring.curve.valueForProgress(0), 0, 1e-9);
    EXPECT_DOUBLE_EQ(spring.curve.valueForProgress(1), 1);
    // Already past 90 % at half the duration.
    EXPECT_GT(spring.curve.valueForProgress(0.5), 0.9);
    qreal peak = 0;
    // Over 201 samples the peak may pass 1 by less than half a percent.
    for (int i = 0; i <= 200; ++i)
        peak = std::max(peak, spring.curve.valueForProgress(i / 200.0));
    EXPECT_LT(peak, 1.005);
}

TEST(LatTheme, MotionsThatHonourReduceMotionLandAtOnce)
{
    // Reduce motion stays on for this scope.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    QVariantAnimation honouring;
    // With honour, a motion applied while reduce motion is on gets a duration of 0.
    LatTheme::spring().applyTo(honouring, LatMotion::ReduceMotion::honour);
    EXPECT_EQ(honouring.duration(), 0);
    honouring.setStartValue(0.0);
    honouring.setEndValue(1.0);
    honouring.start();
    // Even at zero duration the end value is reached through the event loop, so the test waits up
    // to a second for 1.0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return honouring.currentValue().toReal() == 1.0; }, 1000))
        << honouring.currentValue().toReal();

    QVariantAnimation hover;
    // Without the honour argument, the ease keeps its 500 ms even though reduce motion is on.
    LatTheme::ease().applyTo(hover);
    EXPECT_EQ(hover.duration(), 500);

    // After turning the fake off, applying again gives the spring's full duration, so applyTo
    // reads the setting on each call.
    reduce->setOn(false);
    LatTheme::spring().applyTo(honouring, LatMotion::ReduceMotion::honour);
    EXPECT_EQ(honouring.duration(), LatTheme::spring().durationMs);
}

TEST(LatTheme, ContinuousCornersStayInsideAndBecomeCircularWhenTooLarge)
{
    const QRectF r(0, 0, 200, 100);
    const QPainterPath card = LatTheme::continuousRect(r, 14);
    // The path covers the rectangle's full bounds, yet the point 1,1 already lies outside the
    // corner curve.
    EXPECT_EQ(card.boundingRect(), r);
    EXPECT_TRUE(card.contains(QPointF(100, 50)));
    EXPECT_FALSE(card.contains(QPointF(1, 1)));
    // The curve leaves the edge 1.53 radii from the corner and bends in gently, where a
    // circular corner runs straight until 1 radius.
    QPainterPath circular;
    circular.addRoundedRect(r, 14, 14);
    // Worked case: a circular corner of radius 14 at x 12 starts at y 14 − √(14² − 2²) ≈ 0.144, so
    // 0.25 is inside it. The continuous curve leaves the edge near 1.53 × 14 ≈ 21.4 and is lower
    // there.
    EXPECT_TRUE(circular.contains(QPointF(12, 0.25)));
    EXPECT_FALSE(card.contains(QPointF(12, 0.25)));

    // A radius of half the height is a capsule.
    const QRectF pill(0, 0, 120, 34);
    const QPainterPath large = LatTheme::continuousRect(pill, 17);
    const QPainterPath capsule = LatTheme::capsule(pill);
    // Compares both shapes on a 3-pixel grid over the whole pill, so a radius of half the height
    // must match the capsule at every sampled point.
    for (int x = 0; x <= 120; x += 3)
        for (int y = 0; y <= 34; y += 3)
            EXPECT_EQ(large.contains(QPointF(x, y)), capsule.contains(QPointF(x, y))) << x << "," << y;
    // An empty rectangle gives an empty path.
    EXPECT_TRUE(LatTheme::continuousRect(QRectF(), 10).isEmpty());
}
