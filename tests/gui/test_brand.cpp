/*
 * Checks the brand drawings: the logo mark's bar geometry derived from its height, how the mark
 * and the lock-up paint, what the lock-up tells a screen reader, and the menu bar image with its
 * optional badge and workspace number. Geometry is checked on the computed rectangles. Painting is
 * checked by sampling alpha or colour at pixels chosen inside a bar, in a gap or outside the
 * drawing, so each sample expects nothing, full ink or a bar's partial opacity.
 */
#include "Brand/LatLogo.h"
#include "Brand/LatLogoMark.h"
#include "Brand/LatMenuBarIcon.h"
#include "Core/Design/LatFonts.h"
#include "test_kit_support.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Only alpha is read, because most checks here are about where ink is, not its colour.
int alphaAt(const QImage& image, int x, int y) { return image.pixelColor(x, y).alpha(); }

// The columns of the image in [from, to) that hold any ink.
bool anyInk(const QImage& image, int from, int to)
{
    // Stops at the first pixel with any alpha; an empty range (from at or past to) returns false.
    for (int x = from; x < to; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (alphaAt(image, x, y) > 0)
                return true;
    return false;
}

} // namespace

TEST(LatLogoMark, BarsFollowTheSixteenthUnit)
{
    struct Case
    {
        qreal height;
        qreal widths[3];
        qreal xs[3];
        qreal radius;
        qreal total;
    };
    // At height 16, bars 5, 8 and 5 wide at x 0, 7 and 17 leave gaps of 2 (5 to 7 and 15 to 17),
    // and the last bar ends at 17 + 5 = 22, the total width; at 32 every figure doubles.
    const Case cases[] = {
        {16, {5, 8, 5}, {0, 7, 17}, 1.5, 22},
        {32, {10, 16, 10}, {0, 14, 34}, 3, 44},
        {16 * 15.0 / 15, {5, 8, 5}, {0, 7, 17}, 1.5, 22}, // the sidebar lock-up's mark
    };
    for (const Case& c : cases) {
        const auto bars = LatLogoMark::bars(c.height);
        EXPECT_DOUBLE_EQ(LatLogoMark::markWidth(c.height), c.total);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(bars[i].rect.x(), c.xs[i]);
            EXPECT_DOUBLE_EQ(bars[i].rect.width(), c.widths[i]);
            EXPECT_DOUBLE_EQ(bars[i].rect.height(), c.height);
            EXPECT_DOUBLE_EQ(bars[i].radius, c.radius);
        }
        // The outer bars are faint and the middle one opaque at every height.
        EXPECT_DOUBLE_EQ(bars[0].opacity, 0.35);
        EXPECT_DOUBLE_EQ(bars[1].opacity, 1.0);
        EXPECT_DOUBLE_EQ(bars[2].opacity, 0.35);
    }
}

TEST(LatLogoMark, PaintsOneColourAtTheBarsOpacities)
{
    kit::Appearance appearance(false);
    // At height 32 the bars are 10, 16 and 10 wide at x 0, 14 and 34, so x 5, 22 and 39 sample the
    // middle of each bar and x 12 and 31 fall in the gaps (10 to 14 and 30 to 34).
    LatLogoMark mark(32, LatTheme::accent);
    EXPECT_EQ(mark.sizeHint(), QSize(44, 32));
    const QImage image = kit::render(mark);
    QColor faint(0xA4, 0x3A, 0x0A);
    faint.setAlphaF(0.35f);
    EXPECT_TRUE(kit::sameColor(image.pixelColor(5, 16), faint));
    EXPECT_TRUE(kit::sameColor(image.pixelColor(22, 16), QColor(0xA4, 0x3A, 0x0A)));
    EXPECT_TRUE(kit::sameColor(image.pixelColor(39, 16), faint));
    EXPECT_EQ(alphaAt(image, 12, 16), 0); // the gaps
    EXPECT_EQ(alphaAt(image, 31, 16), 0);
    // The middle bar starts at x 14 with a corner radius of 3, so its top-left pixel is mostly
    // rounded away, while x 22 on the same row is fully inked.
    EXPECT_LT(alphaAt(image, 14, 0), 40); // a rounded corner
    EXPECT_EQ(alphaAt(image, 22, 0), 255);
}

TEST(LatLogo, LockUpReadsAsTheNameAloneAndTheMarkIsHidden)
{
    kit::Appearance appearance(true);
    QWidget window;
    auto* logo = new LatLogo(15, &window);
    auto* mark = new LatLogoMark(24, LatTheme::ink, &window);
    window.show();

    // The lock-up is one accessible element with no children, so a screen reader reads the name
    // once; the separate mark is invisible and nameless.
    QAccessibleInterface* lockUp = QAccessible::queryAccessibleInterface(logo);
    ASSERT_NE(lockUp, nullptr);
    EXPECT_EQ(lockUp->text(QAccessible::Name), "Lattimo");
    EXPECT_EQ(lockUp->childCount(), 0);
    QAccessibleInterface* markInterface = QAccessible::queryAccessibleInterface(mark);
    ASSERT_NE(markInterface, nullptr);
    EXPECT_TRUE(markInterface->state().invisible);
    EXPECT_TRUE(markInterface->text(QAccessible::Name).isEmpty());

    // Size 15: a mark 16 high and 22 wide, a gap of 9, then the name; both in ink.
    EXPECT_EQ(logo->sizeHint().height(), std::max(16, int(std::ceil(QFontMetricsF(logo->font()).height()))));
    const QImage image = kit::render(*logo);
    // x 11 is inside the middle bar of a mark 22 wide, whose middle bar spans 7 to 15 at height
    // 16.
    EXPECT_TRUE(kit::sameColor(image.pixelColor(11, image.height() / 2), QColor(0xF5, 0xF4, 0xF2)));
    // The mark ends at 22 and the gap of 9 runs to 31, so columns 23 to 30 are empty and the
    // name's ink starts at 31.
    EXPECT_FALSE(anyInk(image, 23, 31));
    EXPECT_TRUE(anyInk(image, 31, image.width()));
}

TEST(LatMenuBarIcon, BarsAlone)
{
    const LatMenuBarImage img = LatMenuBarIcon::image();
    // Without a number the image is 20 by 18 and numberX is 0.
    EXPECT_EQ(img.size(), QSizeF(20, 18));
    EXPECT_EQ(img.accessibilityDescription(), "Lattimo");
    EXPECT_EQ(img.numberX(), 0);

    const QImage x1 = img.render(1);
    EXPECT_EQ(x1.size(), QSize(20, 18));
    // The outer bars paint at about half alpha, the middle bar at full.
    EXPECT_NEAR(alphaAt(x1, 3, 9), 128, 2);  // bar 1
    EXPECT_EQ(alphaAt(x1, 9, 9), 255);       // bar 2
    EXPECT_NEAR(alphaAt(x1, 16, 9), 128, 2); // bar 3
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(alphaAt(x1, x, 1), 0) << x; // above the bars (they span 2 to 15 from the top)
        EXPECT_EQ(alphaAt(x1, x, 16), 0) << x;
    }
    // The outermost columns are margin, with no ink.
    EXPECT_EQ(alphaAt(x1, 0, 9), 0);
    EXPECT_EQ(alphaAt(x1, 19, 9), 0);
    // At 2x every figure doubles: the bars' top edge, 2 from the top, becomes row 4, so row 3 is
    // empty and row 4 fully inked.
    const QImage x2 = img.render(2);
    EXPECT_EQ(x2.size(), QSize(40, 36));
    EXPECT_EQ(alphaAt(x2, 11, 18), 0); // the gaps, 1.625 wide
    EXPECT_EQ(alphaAt(x2, 27, 18), 0);
    EXPECT_EQ(alphaAt(x2, 20, 4), 255);
    EXPECT_EQ(alphaAt(x2, 20, 3), 0);
}

TEST(LatMenuBarIcon, BadgeCutsANotchAndPutsADotInIt)
{
    // Plain and badged images are sampled at the same points, so each difference comes from the
    // badge alone.
    const QImage plain = LatMenuBarIcon::image(std::nullopt, false).render(2);
    const QImage badged = LatMenuBarIcon::image(std::nullopt, true).render(2);
    EXPECT_EQ(badged.size(), QSize(40, 36)); // the notch is clipped at the right edge, not widened
    // At 2x the badge centre is (33.75, 7).
    EXPECT_NEAR(alphaAt(plain, 33, 6), 128, 2);
    EXPECT_EQ(alphaAt(badged, 33, 6), 255); // the dot
    EXPECT_NEAR(alphaAt(plain, 33, 14), 128, 2);
    EXPECT_EQ(alphaAt(badged, 33, 14), 0); // the clear ring between dot and bars
    EXPECT_EQ(alphaAt(badged, 25, 6), 0);  // the notch in the middle bar's corner
    EXPECT_EQ(alphaAt(plain, 25, 6), 255);
    EXPECT_NEAR(alphaAt(badged, 33, 28), 128, 2); // the bar below the notch is untouched
}

TEST(LatMenuBarIcon, NumberWidensTheImageAndIsNeverCut)
{
    const QFontMetricsF fm(LatMenuBarIcon::numberFont());
    // Zero, a negative and three digits are included: the width follows the text whatever the
    // number.
    for (const int n : {3, 0, -2, 12, 128}) {
        SCOPED_TRACE(n);
        const LatMenuBarImage img = LatMenuBarIcon::image(n, false);
        const qreal text = fm.horizontalAdvance(QString::number(n));
        // The text's advance is rounded up, 21.875 added, rounded up again, then 2 added: an
        // advance of 7.3 gives ceil(8 + 21.875) + 2 = 30 + 2 = 32.
        EXPECT_DOUBLE_EQ(img.size().width(), std::ceil(std::ceil(text) + 21.875) + 2);
        EXPECT_DOUBLE_EQ(img.numberX(), 22.875);
        const QImage x2 = img.render(2);
        EXPECT_EQ(x2.size(), QSize(int(img.size().width() * 2), 36));
        // At 2x, columns 38 to 43 cover 19 to 22 points, after the bars end at 18.875 and before
        // the number starts at 22.875.
        EXPECT_FALSE(anyInk(x2, 38, 44)); // between the bars (right edge 18.875) and the number
        EXPECT_TRUE(anyInk(x2, 45, x2.width()));

        // The badge's notch ends at 21.375, left of the number: the number's pixels stay.
        const QImage badged = LatMenuBarIcon::image(n, true).render(2);
        EXPECT_EQ(badged.copy(44, 0, x2.width() - 44, 36), x2.copy(44, 0, x2.width() - 44, 36));
    }
    // A wider number makes a wider image.
    EXPECT_GT(LatMenuBarIcon::image(128, false).size().width(), LatMenuBarIcon::image(3, false).size().width());
}

TEST(LatMenuBarIcon, AccessibilityTexts)
{
    struct Case
    {
        std::optional<int> workspace;
        bool badge;
        QString text;
    };
    const Case cases[] = {
        {std::nullopt, false, "Lattimo"},         {std::nullopt, true, "Lattimo, setup needs attention"},
        {3, false, "Lattimo, workspace 3"},       {3, true, "Lattimo, workspace 3, setup needs attention"},
        {0, false, "Lattimo, workspace 0"},       {-2, false, "Lattimo, workspace -2"},
        {1234, false, "Lattimo, workspace 1234"},
    };
    // The description joins the name, the workspace if any and the badge note with commas,
    // whatever the number's sign or size.
    for (const Case& c : cases)
        EXPECT_EQ(LatMenuBarIcon::image(c.workspace, c.badge).accessibilityDescription(), c.text);
}

TEST(LatMenuBarIcon, WithoutGeistMonoTheNumberUsesTheSystemFixedFontAndStillFits)
{
    // Registering the bundled fonts and then removing every application font leaves no Geist Mono,
    // so the number font must fall back to another family and still be DemiBold.
    LatFonts::registerFonts();
    QFontDatabase::removeAllApplicationFonts();
    EXPECT_NE(QFontInfo(LatMenuBarIcon::numberFont()).family(), "Geist Mono");
    EXPECT_EQ(LatMenuBarIcon::numberFont().weight(), QFont::DemiBold);
    const LatMenuBarImage img = LatMenuBarIcon::image(47, false);
    const qreal text = QFontMetricsF(LatMenuBarIcon::numberFont()).horizontalAdvance("47");
    // The width formula holds with the fallback's metrics, so the number still fits.
    EXPECT_DOUBLE_EQ(img.size().width(), std::ceil(std::ceil(text) + 21.875) + 2);
    const QImage x1 = img.render(1);
    EXPECT_TRUE(anyInk(x1, 22, x1.width()));
}

TEST(LatMenuBarIcon, TintKeepsTheAlpha)
{
    const LatMenuBarImage img = LatMenuBarIcon::image(2, true);
    const QIcon icon = img.tinted(QColor(0xF5, 0xF4, 0xF2));
    const QList<QSize> sizes = icon.availableSizes();
    // The tinted icon carries both a 1x and a 2x pixmap.
    EXPECT_TRUE(sizes.contains(QSize(int(img.size().width()), 18)));
    EXPECT_TRUE(sizes.contains(QSize(int(img.size().width()) * 2, 36)));
    const QImage tinted = icon.pixmap(QSize(int(img.size().width()), 18)).toImage();
    const QImage plain = img.render(1);
    // Points on an outer bar, the middle bar, the badge dot (near 16.875, 3.5 at 1x) and above the
    // bars; each alpha must stay within 1 of the untinted render, and colour is compared only
    // where alpha is above 100.
    for (const QPoint p : {QPoint(3, 9), QPoint(9, 9), QPoint(16, 3), QPoint(10, 1)}) {
        EXPECT_NEAR(tinted.pixelColor(p).alpha(), plain.pixelColor(p).alpha(), 1);
        if (plain.pixelColor(p).alpha() > 100) {
            EXPECT_TRUE(kit::sameColor(tinted.pixelColor(p), QColor(0xF5, 0xF4, 0xF2, plain.pixelColor(p).alpha())));
        }
    }
}
