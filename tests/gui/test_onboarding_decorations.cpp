/*
 * Exercises the onboarding decorations: key caps, status dot, check mark, notes row, traffic
 * lights, logo mark and mock window panel. Sizes, fonts, colours and paths are checked through the
 * widgets' static helpers, such as fontFor, faceSize, colors, bars and onboardingCheckPath. Shown
 * widgets are rendered and sampled, and their animations are driven through the reduce-motion
 * fake, OnboardingMotion's static switch, showing and hiding, and setters. Each test also reads
 * the accessibility tree to check what a screen reader hears. A gallery renders every piece in
 * both appearances, waiting until a pulse is caught mid-ring.
 */
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingCheckmark.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingLogoMark.h"
#include "Onboarding/OnboardingMeta.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPanel.h"
#include "Onboarding/OnboardingStatusDot.h"
#include "Onboarding/OnboardingTrafficLights.h"
#include "Onboarding/OnboardingWindowPanel.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace {

QColor rgb(int r, int g, int b, qreal a = 1)
{
    QColor c(r, g, b);
    c.setAlphaF(float(a));
    return c;
}

// The size a font draws at, in device-independent pixels.
qreal pixelSizeOf(const QFont& font)
{
    // A pixel-sized font returns its size directly. A point-sized one is converted with the
    // primary screen's logical DPI at 72 points per inch, so 12 pt at 96 dpi gives 16 px.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72;
}

// Turns the still switch on for a scope.
struct StillSwitch
{
    // The still setting is process-wide. The destructor always sets it back to false, not to
    // whatever it was before, so tests after this one start with motion allowed.
    explicit StillSwitch(bool on) { OnboardingMotion::setStatic(on); }
    ~StillSwitch() { OnboardingMotion::setStatic(false); }
};

// A shown window with one piece in the middle of a 120 × 80 room.
template <class Piece>
struct PieceWindow
{
    // The piece is centred with AlignCenter, so it keeps its own size hint inside the 120 × 80
    // window. The 8 × 8 size checks rely on that instead of the piece stretching.
    explicit PieceWindow(Piece* p) : piece(p)
    {
        window.resize(120, 80);
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(piece, 0, Qt::AlignCenter);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    Piece* piece;
};

} // namespace

// Key cap

TEST(OnboardingKeycap, FontPaddingAndDepthFollowTheLegendAndSize)
{
    // This is the family that the platform's general font resolves to, which symbol legends are
    // expected to use.
    const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    // The table's numbers follow one pattern. System-font legends draw at half the cap size, so 40
    // gives 20. Others draw at 0.43 of it, so 16 gives 6.88 and 30 gives 12.9. Multi-character
    // legends get padding of 0.26 of the size, so 40 gives 10.4 and 16 gives 4.16. Depth is 0.045
    // of the size but never under 1, so 40 gives 1.8, 30 gives 1.35 and 20 gives 1.
    const struct
    {
        QString legend;
        qreal size;
        bool systemFont;
        qreal fontSize, padding, depth;
    } cases[] = {
        {"⌘", 40, true, 20, 0, 1.8},
        {"←", 16, true, 8, 0, 1},
        {"A", 16, false, 6.88, 0, 1},
        {"Cmd", 40, false, 17.2, 10.4, 1.8},
        {"1–9", 16, false, 6.88, 4.16, 1},
        // One character as a reader counts it, though two code points.
        {QStringLiteral("e\u0301"), 20, false, 8.6, 0, 1},
        {"R", 30, false, 12.9, 0, 1.35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.legend.toStdString() << " at " << c.size);
        EXPECT_EQ(OnboardingKeycap::usesSystemFont(c.legend), c.systemFont);
        const QFont font = OnboardingKeycap::fontFor(c.legend, c.size);
        EXPECT_NEAR(pixelSizeOf(font), c.fontSize, 0.01);
        EXPECT_EQ(font.weight(), c.systemFont ? QFont::Normal : QFont::Medium);
        EXPECT_EQ(QFontInfo(font).family(), c.systemFont ? system : QStringLiteral("Geist Mono"));
        EXPECT_NEAR(OnboardingKeycap::horizontalPadding(c.legend, c.size), c.padding, 1e-9);
        EXPECT_NEAR(OnboardingKeycap::depth(c.size), c.depth, 1e-9);

        const QSizeF face = OnboardingKeycap::faceSize(c.legend, c.size);
        EXPECT_EQ(face.height(), c.size);
        // Padding widens only the face, so a padded cap is wider than tall, while an unpadded one
        // is exactly square.
        if (c.padding > 0) {
            EXPECT_GT(face.width(), c.size);
        } else {
            EXPECT_EQ(face.width(), c.size);
        }
        OnboardingKeycap cap(c.legend, c.size);
        // The height is the cap plus its depth, rounded up: 40 + 1.8 gives 42, and 16 + 1 gives
        // 17.
        EXPECT_EQ(cap.sizeHint().height(), int(std::ceil(c.size + c.depth)));
    }
}

TEST(OnboardingKeycap, FourColourVariantsAndTheLitKeySitsOnItsBase)
{
    const QColor white(255, 255, 255);
    const struct
    {
        bool lit, onPanel;
        QColor face, edge, base;
    } cases[] = {
        {true, true, rgb(0xE0, 0x7A, 0x4A, 0.3), rgb(0xE0, 0x7A, 0x4A), rgb(0, 0, 0, 0.5)},
        {false, true, rgb(255, 255, 255, 0.08), rgb(255, 255, 255, 0.12), rgb(0, 0, 0, 0.5)},
        {true, false, rgb(0xA4, 0x3A, 0x0A, 0.16), rgb(0xA4, 0x3A, 0x0A, 0.6), rgb(0x14, 0x14, 0x13, 0.12)},
        {false, false, rgb(0xE8, 0xE6, 0xE2), rgb(0x14, 0x14, 0x13, 0.12), rgb(0x14, 0x14, 0x13, 0.12)},
    };
    // Light appearance is pinned because the off-panel colours in the table are light-mode values.
    // The ink colour depends only on whether the cap sits on a panel.
    kit::Appearance appearance(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lit " << c.lit << " on a panel " << c.onPanel);
        const OnboardingKeycap::Colors colors = OnboardingKeycap::colors(c.lit, c.onPanel);
        EXPECT_TRUE(kit::sameColor(colors.face, c.face, 1));
        EXPECT_TRUE(kit::sameColor(colors.edge, c.edge, 1));
        EXPECT_TRUE(kit::sameColor(colors.base, c.base, 1));
        EXPECT_TRUE(kit::sameColor(colors.ink, c.onPanel ? rgb(0xF5, 0xF4, 0xF2) : rgb(0x14, 0x14, 0x13), 1));

        // A 40-pixel cap has depth 1.8, so it is 42 pixels tall. Resting, the face spans y 0 to
        // 40. Lit, it spans 1.8 to 41.8, which is why y 39.5 lies inside the lit face, while 40.5
        // lies just below the resting one, on the base.
        OnboardingKeycap cap("A", 40, c.lit, c.onPanel);
        cap.resize(cap.sizeHint());
        const QImage image = kit::render(cap);
        const QRectF face = cap.faceRect();
        // Lit, the face has come down by the depth; the key keeps its size either way.
        EXPECT_NEAR(face.top(), c.lit ? 1.8 : 0, 1e-9);
        EXPECT_EQ(cap.size(), QSize(40, 42));
        // Inside the face, above the legend: the face over the base it stands on.
        EXPECT_TRUE(kit::sameColor(kit::at(image, face.center().x(), face.top() + 4), kit::over(c.face, c.base), 4));
        // Just below the resting face: the base's edge; lit, the face sitting on it.
        if (c.lit) {
            EXPECT_TRUE(kit::sameColor(kit::at(image, face.center().x(), 39.5), kit::over(c.face, c.base), 4));
        } else {
            EXPECT_TRUE(kit::sameColor(kit::at(image, face.center().x(), 40.5), c.base, 4));
        }
    }
}

// Status dot

TEST(OnboardingStatusDot, PulsesOnlyWhileLiveShownAndEntrancesPlay)
{
    const struct
    {
        // A ring must show only when the dot is live, motion is not reduced and the still switch
        // is off. A dot that is not live never rings.
        bool live, reduceMotion, still, ring;
    } cases[] = {
        {true, false, false, true},
        {true, true, false, false},
        {true, false, true, false},
        {false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "live " << c.live << " reduce motion " << c.reduceMotion << " still "
                                        << c.still);
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(c.reduceMotion);
        StillSwitch still(c.still);
        PieceWindow w(new OnboardingStatusDot(OnboardingPanel::success, c.live, 8));
        // The ring state is read as soon as the window is exposed, so the decision is made when
        // the dot is shown, not later.
        EXPECT_EQ(w.piece->isRingShown(), c.ring);
        EXPECT_EQ(w.piece->size(), QSize(8, 8));
    }
}

TEST(OnboardingStatusDot, LosesItsRingAtOnceAndRunsNothingWhileHidden)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    PieceWindow w(new OnboardingStatusDot(OnboardingPanel::success, true, 8));
    OnboardingStatusDot* dot = w.piece;
    // This helper reports whether any QVariantAnimation child is still running. The checks below
    // use it to prove that a change stopped every animation, not just hid the ring.
    const auto running = [&] {
        for (const auto* animation : dot->findChildren<QVariantAnimation*>())
            if (animation->state() == QAbstractAnimation::Running)
                return true;
        return false;
    };
    ASSERT_TRUE(dot->isRingShown());
    // The wait proves the pulse is actually advancing before the changes below are tested.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dot->ringProgress() > 0.1; }, 5000));

    // Turning reduce motion on while the dot is showing must drop the ring and stop its animations
    // immediately. Turning it off again must bring the ring back.
    reduce->setOn(true);
    EXPECT_FALSE(dot->isRingShown());
    EXPECT_FALSE(running());
    reduce->setOn(false);
    EXPECT_TRUE(dot->isRingShown());

    dot->setLive(false);
    EXPECT_FALSE(dot->isRingShown());
    EXPECT_FALSE(running());
    dot->setLive(true);

    // Hiding the window stops every animation. The progress is read right after showing, before
    // the event loop can advance it, so the pulse must restart from 0.
    w.window.hide();
    EXPECT_FALSE(running());
    w.window.show();
    EXPECT_TRUE(dot->isRingShown());
    EXPECT_EQ(dot->ringProgress(), 0);
}

TEST(OnboardingStatusDot, TheRingGrowsToTwoPointTwoTimesWhileFadingFromPointSeven)
{
    kit::Appearance appearance(false);
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    PieceWindow w(new OnboardingStatusDot(OnboardingPanel::success, true, 10));
    OnboardingStatusDot* dot = w.piece;
    // The wait allows up to 10 seconds for progress between 0.4 and 0.8, so the ring sits clearly
    // apart from the dot's edge.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dot->ringProgress() > 0.4 && dot->ringProgress() < 0.8; }, 10000));
    const qreal t = dot->ringProgress(); // stands still while nothing runs the event loop
    const QImage image = kit::render(w.window);
    const QPointF centre = QRectF(dot->geometry()).center();
    // A 10-pixel dot has radius 5. The ring's radius is 5 × (1 + 1.2t), reaching 11, or 2.2 times
    // the dot, at t = 1, and its alpha is 0.7 × (1 − t). At t = 0.5 the ring reaches 8, the sample
    // point is 6.5 pixels left of centre, and the expected alpha is 0.35.
    const qreal radius = 5 * (1 + 1.2 * t);
    const qreal between = (5 + radius) / 2;
    EXPECT_TRUE(kit::sameColor(image.pixelColor(int(centre.x() - between), int(centre.y())),
                               rgb(0x5D, 0xBB, 0x84, 0.7 * (1 - t)), 6));
    // Two pixels past the ring's edge there must be nothing, and the centre must be the solid dot
    // colour.
    EXPECT_EQ(image.pixelColor(int(centre.x() - radius - 2), int(centre.y())).alpha(), 0);
    EXPECT_TRUE(kit::sameColor(image.pixelColor(int(centre.x()), int(centre.y())), rgb(0x5D, 0xBB, 0x84)));
}

// Check mark

TEST(OnboardingCheckmark, ThePathIsOpenThroughThreePoints)
{
    // The expected points are fractions of the rect: x at 0, 0.36 and 1 of the width, and y at
    // 0.55, 0.88 and 0.12 of the height. For the rect at (10, 20) sized 100 × 50, that gives y 20
    // + 27.5 = 47.5, 20 + 44 = 64 and 20 + 6 = 26.
    const struct
    {
        QRectF rect;
        QList<QPointF> points;
    } cases[] = {
        {QRectF(0, 0, 100, 100), {{0, 55}, {36, 88}, {100, 12}}},
        {QRectF(10, 20, 100, 50), {{10, 47.5}, {46, 64}, {110, 26}}},
    };
    for (const auto& c : cases) {
        const QPainterPath path = onboardingCheckPath(c.rect);
        // Exactly three elements, a move followed by two lines, means the path is never closed
        // back to its start.
        ASSERT_EQ(path.elementCount(), 3);
        EXPECT_TRUE(path.elementAt(0).isMoveTo());
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(path.elementAt(i).x, c.points[i].x(), 1e-9) << i;
            EXPECT_NEAR(path.elementAt(i).y, c.points[i].y(), 1e-9) << i;
            if (i > 0) {
                EXPECT_TRUE(path.elementAt(i).isLineTo());
            }
        }
    }
}

TEST(OnboardingCheckmark, DrawsAndUndrawsOverItsMotionAndJumpsUnderReduceMotion)
{
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(testing::Message() << "reduce motion " << reduceMotion);
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(reduceMotion);
        // Made checked, it is complete from the start.
        PieceWindow w(new OnboardingCheckmark(true, 40, LatTheme::success));
        OnboardingCheckmark* mark = w.piece;
        EXPECT_EQ(mark->progress(), 1);
        EXPECT_FALSE(mark->isAnimating());

        // The draw animation is found by its object name, and the spy records each progress value
        // it emits.
        auto* draw = mark->findChild<QVariantAnimation*>("draw");
        ASSERT_NE(draw, nullptr);
        QSignalSpy drawn(draw, &QVariantAnimation::valueChanged);
        mark->setChecked(false);
        if (reduceMotion) {
            EXPECT_TRUE(drawn.isEmpty());
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !mark->isAnimating(); }, 5000));
            // Undrawn from complete.
            ASSERT_GE(drawn.count(), 2);
            EXPECT_EQ(drawn.first().at(0).toReal(), 1.0);
        }
        EXPECT_EQ(mark->progress(), 0);

        mark->setChecked(true);
        if (!reduceMotion) {
            // Held about half-way: ring and tick are drawn as far as each other.
            draw->pause();
            draw->setCurrentTime(100);
            const qreal p = mark->progress();
            ASSERT_GT(p, 0.3);
            ASSERT_LT(p, 0.7);
            const QImage image = kit::render(*mark);
            const QColor success = LatTheme::success;
            // The ring from the top past the right side, not yet round to the left.
            EXPECT_TRUE(kit::sameColor(kit::at(image, 20, 1), success, 40));
            EXPECT_TRUE(kit::sameColor(kit::at(image, 39, 20), success, 40));
            EXPECT_TRUE(kit::sameColor(kit::at(image, 1, 20), QColor(LatTheme::line), 6));
            // The tick (inset 12) from its start, not yet to its end.
            EXPECT_TRUE(kit::sameColor(kit::at(image, 12.5, 21), success, 60));
            EXPECT_EQ(kit::at(image, 27.6, 14.3).alpha(), 0);
            draw->resume();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !mark->isAnimating(); }, 5000));
        }
        EXPECT_EQ(mark->progress(), 1);

        // Hidden, a change lands at once.
        w.window.hide();
        // This runs in both modes: with the window hidden, unchecking must land at progress 0 with
        // no animation.
        mark->setChecked(false);
        EXPECT_FALSE(mark->isAnimating());
        EXPECT_EQ(mark->progress(), 0);
    }
}

// Notes row, lights, logo

TEST(OnboardingMeta, SeparatorsOnlyBetweenNotesEightApart)
{
    // An empty list must produce no pieces and a zero size hint. Otherwise a "·" separator must
    // sit at every odd index, with an 8-pixel gap between each pair of neighbouring pieces.
    const struct
    {
        QStringList items;
        QStringList pieces;
    } cases[] = {
        {{}, {}},
        {{"Free"}, {"Free"}},
        {{"Free", "Open source", "macOS 14+"}, {"Free", "·", "Open source", "·", "macOS 14+"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items.join(", ").toStdString());
        OnboardingMeta meta(c.items);
        meta.resize(meta.sizeHint());
        const QList<OnboardingMeta::Piece> pieces = meta.pieces();
        QStringList texts;
        for (int i = 0; i < pieces.size(); ++i) {
            texts << pieces[i].text;
            EXPECT_EQ(pieces[i].separator, i % 2 == 1);
            if (i > 0) {
                EXPECT_NEAR(pieces[i].rect.left() - pieces[i - 1].rect.right(), 8, 1e-9);
            }
        }
        EXPECT_EQ(texts, c.pieces);
        if (c.items.isEmpty()) {
            EXPECT_EQ(meta.sizeHint(), QSize(0, 0));
        } else {
            EXPECT_NEAR(meta.sizeHint().width(), pieces.last().rect.right(), 1);
        }

        // The whole row must be one static text node named by the items joined with ", ". With no
        // children, the separators are never spoken.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&meta);
        EXPECT_EQ(iface->role(), QAccessible::StaticText);
        EXPECT_EQ(iface->text(QAccessible::Name), c.items.join(", "));
        EXPECT_EQ(iface->childCount(), 0);
    }
}

TEST(OnboardingDecorations, LightsAndLogoMarkGeometry)
{
    // With 10-pixel dots the row is 44 wide, which is three dots with 7-pixel gaps. The centres
    // sit at 5, 22 and 39, which are 17 apart, so x + 8.5 falls midway inside a gap. Inactive, all
    // three dots must show the same translucent white.
    OnboardingTrafficLights lights(10, true);
    lights.resize(lights.sizeHint());
    EXPECT_EQ(lights.size(), QSize(44, 10));
    OnboardingTrafficLights idle(10, false);
    idle.resize(idle.sizeHint());
    const QImage active = kit::render(lights);
    const QImage inactive = kit::render(idle);
    const QColor colours[] = {rgb(0xFF, 0x5F, 0x57), rgb(0xFE, 0xBC, 0x2E), rgb(0x28, 0xC8, 0x40)};
    for (int i = 0; i < 3; ++i) {
        const qreal x = 5 + i * 17;
        EXPECT_TRUE(kit::sameColor(kit::at(active, x, 5), colours[i])) << i;
        EXPECT_TRUE(kit::sameColor(kit::at(inactive, x, 5), rgb(255, 255, 255, 0.16))) << i;
        // Between two dots, nothing.
        if (i < 2) {
            EXPECT_EQ(kit::at(active, x + 8.5, 5).alpha(), 0) << i;
        }
    }

    OnboardingLogoMark mark(20, LatTheme::ink);
    EXPECT_EQ(mark.sizeHint(), QSize(28, 20));
    // For height 20, the outer bars are 6.4 wide at x 0 and 21.6, and the middle bar is 10 wide at
    // x 9. That leaves equal 2.6-pixel gaps and a total width of 28, matching the size hint. The
    // second member of each pair is an opacity.
    const auto bars = OnboardingLogoMark::bars(20);
    ASSERT_EQ(bars.size(), 3);
    EXPECT_EQ(bars[0].first, QRectF(0, 0, 6.4, 20));
    EXPECT_EQ(bars[1].first, QRectF(9, 0, 10, 20));
    EXPECT_EQ(bars[2].first, QRectF(21.6, 0, 6.4, 20));
    EXPECT_EQ(bars[0].second, 0.35);
    EXPECT_EQ(bars[1].second, 1.0);
}

TEST(OnboardingDecorations, ScreenReaderSpeaksCapsAndSkipsPictures)
{
    OnboardingKeycap command("⌘", 20);
    // This cap is built with lit false and on a panel true. Its en-dash legend must be spoken as
    // "1 to 9", just as the symbol is spoken as "Command".
    OnboardingKeycap range("1–9", 16, false, true);
    OnboardingKeycap letter("T", 16);
    const struct
    {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    } caps[] = {
        {&command, QAccessible::StaticText, "Command"},
        {&range, QAccessible::StaticText, "1 to 9"},
        {&letter, QAccessible::StaticText, "T"},
    };
    for (const auto& c : caps) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.widget);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        EXPECT_FALSE(iface->state().focusable);
    }

    OnboardingTrafficLights lights(9, true);
    OnboardingLogoMark logo(16, LatTheme::ink);
    OnboardingStatusDot dot(LatTheme::success, false, 8);
    OnboardingCheckmark mark(false, 30, LatTheme::success);
    // Each purely decorative widget must be a Graphic marked invisible to the screen reader and
    // must never take focus.
    for (QWidget* picture : std::initializer_list<QWidget*>{&lights, &logo, &dot, &mark}) {
        SCOPED_TRACE(picture->metaObject()->className());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(picture);
        EXPECT_EQ(iface->role(), QAccessible::Graphic);
        EXPECT_TRUE(iface->state().invisible);
        EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus);
    }
    // A page that names the check mark lets it be heard, with its state.
    mark.setAccessibleName("Practised");
    // The mark is shown and checked after being named, and it must then be heard with its checked
    // state.
    mark.show();
    mark.setChecked(true);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&mark);
    EXPECT_FALSE(iface->state().invisible);
    EXPECT_TRUE(iface->state().checked);
}

// Mock window

TEST(OnboardingWindowPanel, WithoutTrailingOnlyTheLightsAndTheCentredTitle)
{
    kit::Appearance appearance(false);
    for (const bool trailing : {false, true}) {
        SCOPED_TRACE(testing::Message() << "trailing " << trailing);
        // The content is painted red so that it can be found in the render and its clipping at the
        // corners checked.
        auto* content = new QWidget;
        content->setAutoFillBackground(true);
        QPalette palette = content->palette();
        palette.setColor(QPalette::Window, Qt::red);
        content->setPalette(palette);
        OnboardingWindowPanel panel("Privacy & Security",
                                    trailing ? std::optional<QString>("ACCESSIBILITY") : std::nullopt, content);
        panel.resize(360, 200);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

        // The lights must sit 14 pixels from the left with 9-pixel dots. The + 0.5 offsets QRect's
        // integer centre, which falls up to a pixel above the true middle, so their true centre
        // must be within half a pixel of y 17.
        EXPECT_EQ(panel.lights()->geometry().left(), 14);
        EXPECT_EQ(panel.lights()->dotSize(), 9);
        EXPECT_TRUE(panel.lights()->isActive());
        EXPECT_NEAR(panel.lights()->geometry().center().y() + 0.5, 17, 0.5);
        // The title must stay centred on the panel's full width, x 180, whether or not trailing
        // text is present.
        EXPECT_NEAR(panel.titleRect().center().x(), 180, 0.5);
        EXPECT_EQ(panel.trailingRect().isNull(), !trailing);
        if (trailing) {
            EXPECT_NEAR(panel.trailingRect().right(), 360 - 14, 0.5);
        }
        // The content fills the rest, below the bar and its rule.
        EXPECT_EQ(content->geometry(), QRect(0, 35, 360, 165));

        const QImage image = kit::render(panel);
        // The rule under the bar, and the content cut to the panel's round corners.
        EXPECT_TRUE(kit::sameColor(image.pixelColor(40, 34), kit::over(LatTheme::panelLine, LatTheme::panel)));
        // Near the bottom edge the middle must show red, while x 1 and x 358 must be transparent
        // because the content is clipped to the panel's rounded corners.
        EXPECT_TRUE(kit::sameColor(image.pixelColor(180, 198), Qt::red, 8));
        EXPECT_EQ(image.pixelColor(1, 198).alpha(), 0);
        EXPECT_EQ(image.pixelColor(358, 198).alpha(), 0);

        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&panel);
        EXPECT_EQ(iface->role(), QAccessible::Grouping);
        EXPECT_EQ(iface->text(QAccessible::Name), "Privacy & Security");
    }
}

// Pictures

TEST(OnboardingDecorationsGallery, EveryPieceInBothAppearancesOnTheWindowAndOnAPanel)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        QWidget sheet;
        latWindowBackground(&sheet);
        auto* column = new QVBoxLayout(&sheet);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);

        const auto capRow = [](bool onPanel) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(new OnboardingKeycap("⌃", 28, false, onPanel));
            row->addWidget(new OnboardingKeycap("⌥", 28, true, onPanel));
            row->addWidget(new OnboardingKeycap("⌘", 28, false, onPanel));
            row->addWidget(new OnboardingKeycap("T", 28, false, onPanel));
            row->addWidget(new OnboardingKeycap("Cmd", 28, true, onPanel));
            row->addWidget(new OnboardingKeycap("1–9", 16, false, onPanel));
            row->addWidget(new OnboardingKeycap("←", 40, false, onPanel));
            row->addWidget(new OnboardingKeycap("→", 40, true, onPanel));
            row->addStretch();
            return row;
        };
        column->addLayout(capRow(false));

        auto* marks = new QHBoxLayout;
        marks->setSpacing(18);
        // The row holds a still dot beside a live, pulsing one, and a checked beside an unchecked
        // mark. The panel below repeats the pieces in panel colours.
        marks->addWidget(new OnboardingStatusDot(LatTheme::success, false, 8));
        marks->addWidget(new OnboardingStatusDot(LatTheme::accent, true, 8));
        marks->addWidget(new OnboardingCheckmark(true, 30, LatTheme::success));
        marks->addWidget(new OnboardingCheckmark(false, 30, LatTheme::success));
        marks->addWidget(new OnboardingLogoMark(16, LatTheme::ink));
        marks->addWidget(new OnboardingMeta({"Free", "Open source", "No account"}));
        marks->addStretch();
        column->addLayout(marks);

        auto* panel = latPanel(new QWidget, 18);
        auto* inside = new QVBoxLayout(panel);
        inside->setContentsMargins(16, 16, 16, 16);
        inside->setSpacing(12);
        inside->addLayout(capRow(true));
        auto* panelMarks = new QHBoxLayout;
        panelMarks->setSpacing(18);
        panelMarks->addWidget(new OnboardingStatusDot(OnboardingPanel::success, true, 8));
        panelMarks->addWidget(new OnboardingCheckmark(true, 30, OnboardingPanel::success));
        panelMarks->addWidget(new OnboardingTrafficLights(10, true));
        panelMarks->addWidget(new OnboardingTrafficLights(10, false));
        panelMarks->addWidget(new OnboardingLogoMark(16, LatTheme::panelInk));
        panelMarks->addStretch();
        inside->addLayout(panelMarks);
        column->addWidget(panel);

        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(16, 12, 16, 12);
        auto* entry = new QHBoxLayout;
        entry->addWidget(new OnboardingLogoMark(14, LatTheme::panelInk));
        entry->addWidget(new OnboardingMeta({"Lattimo"}));
        entry->addStretch();
        entry->addWidget(new OnboardingStatusDot(OnboardingPanel::success, false, 8));
        rows->addLayout(entry);
        rows->addStretch();
        // The QString becomes the panel's optional trailing text. The second panel passes nullopt
        // and an empty content widget, so only its lights and title show.
        auto* window = new OnboardingWindowPanel("Privacy & Security", QString("ACCESSIBILITY"), list);
        window->setFixedHeight(120);
        column->addWidget(window);
        auto* plain = new OnboardingWindowPanel("Lattimo", std::nullopt, new QWidget);
        plain->setFixedHeight(70);
        column->addWidget(plain);

        sheet.resize(520, 520);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        // The wait holds the picture until the status dot at index 1 of findChildren is between
        // 0.2 and 0.5 of its pulse, so the ring is caught mid-growth in the render.
        auto* pulsing = sheet.findChildren<OnboardingStatusDot*>().at(1);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return pulsing->ringProgress() > 0.2 && pulsing->ringProgress() < 0.5; }, 10000));
        kit::saveArtifact(kit::render(sheet, 2),
                          QStringLiteral("onboarding-controls-decorations-%1@2x.png").arg(dark ? "dark" : "light"));
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(sheet)) << (dark ? "dark" : "light");
    }
}
