/*
 * Checks the kit's views by rendering them and reading pixels, in light and dark: card, glass card
 * and panel surfaces with their inner borders and empty corners, the window background, keycaps,
 * titles, eyebrows and hairlines. Two tests draw each case twice, once through the kit's kept
 * pictures and once with plain QPainter calls, and compare the images channel by channel. The
 * cases vary the scale, sub-pixel offset and opacity, and include a second draw served from the
 * kept picture. A last test detaches the thin scroll bar's painter and compares the bar with what
 * its style sheet alone draws.
 */
#include "Core/Design/LatFonts.h"
#include "Kit/LatEyebrow.h"
#include "Kit/LatHairline.h"
#include "Kit/LatKeycap.h"
#include "Kit/LatSurface.h"
#include "Kit/LatTextPicture.h"
#include "Kit/LatThinScrollBar.h"
#include "Kit/LatTitle.h"
#include "test_kit_support.h"

#include "Kit/LatPillButton.h"
#include "support/LatPixels.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A child that paints its whole area, as row content reaching the card's edge would.
class Filler : public QWidget
{
public:
    // Paints every pixel of its rectangle over the card's fill, so what shows at the edge can only
    // come from something drawn above this child.
    explicit Filler(QWidget* parent, QColor color) : QWidget(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// A colour far from the card's fill, so a red pixel means the child shows there.
QColor red() { return QColor(200, 30, 30); }

} // namespace

TEST(LatViewKit, CardAndPanelFillsAndInsideBordersInBothAppearances)
{
    kit::Appearance appearance(false);
    struct Case
    {
        const char* name;
        // The signature latCard, latGlassCard and latPanel share: the widget and a corner radius.
        QWidget* (*apply)(QWidget*, qreal);
        bool dark;
        QColor fill;
        QColor border;
    };
    auto rgb = [](int r, int g, int b, qreal a = 1) {
        QColor c(r, g, b);
        c.setAlphaF(float(a));
        return c;
    };
    // Cards change with the appearance. Panels stay dark in both, and both panel cases expect the
    // same white border at 10 % opacity. The glass card is checked in dark only.
    const Case cases[] = {
        {"card", latCard, false, rgb(0xFB, 0xFA, 0xF8), rgb(0x14, 0x14, 0x13, 0.12)},
        {"card", latCard, true, rgb(0x1A, 0x19, 0x17), rgb(255, 255, 255, 0.10)},
        {"glass card", latGlassCard, true, rgb(0x1A, 0x19, 0x17), rgb(255, 255, 255, 0.10)},
        {"panel", latPanel, false, rgb(0x14, 0x14, 0x13), rgb(255, 255, 255, 0.10)},
        {"panel", latPanel, true, rgb(0x0C, 0x0B, 0x0A), rgb(255, 255, 255, 0.10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.dark ? " dark" : " light"));
        appearance.set(c.dark);
        QWidget view;
        view.resize(200, 100);
        // Radius 14 on a 200×100 view.
        c.apply(&view, 14);
        const QImage image = kit::render(view);
        EXPECT_TRUE(kit::sameColor(image.pixelColor(100, 50), c.fill));
        // The 1-pixel border lies inside the edge, over the fill, on all four sides.
        const QColor edge = kit::over(c.border, c.fill);
        // The midpoints of the outermost top and bottom rows and the outermost left and right
        // columns.
        for (const QPoint p : {QPoint(100, 0), QPoint(100, 99), QPoint(0, 50), QPoint(199, 50)})
            EXPECT_TRUE(kit::sameColor(image.pixelColor(p), edge)) << p.x() << "," << p.y();
        // One pixel in from the top the plain fill shows again, so the border is exactly one pixel
        // thick.
        EXPECT_TRUE(kit::sameColor(image.pixelColor(100, 1), c.fill));
        // Continuous corners: nothing in the very corner.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        // 199,99 is the last pixel of the 200×100 view, the corner opposite 0,0.
        EXPECT_EQ(image.pixelColor(199, 99).alpha(), 0);
    }

    QWidget card, glass;
    for (QWidget* w : {&card, &glass})
        w->resize(160, 90);
    latCard(&card, 18);
    latGlassCard(&glass, 18);
    // After the loop the appearance is dark, and in it a glass card must render exactly like a
    // card of the same size and radius.
    EXPECT_EQ(kit::render(card), kit::render(glass));
}

TEST(LatViewKit, CardBorderStaysOverContentAddedLater)
{
    kit::Appearance appearance(false);
    QWidget view;
    view.resize(120, 60);
    latCard(&view, 10);
    // The filler is added after latCard and covers the whole view.
    auto* content = new Filler(&view, red());
    content->setGeometry(view.rect());
    content->show();
    const QImage image = kit::render(view);
    EXPECT_TRUE(kit::sameColor(image.pixelColor(60, 30), red()));
    QColor line(0x14, 0x14, 0x13);
    line.setAlphaF(0.12f);
    // At the top edge the border is blended over the red, so the surface's border stays above
    // children added after it.
    EXPECT_TRUE(kit::sameColor(image.pixelColor(60, 0), kit::over(line, red())));

    // A second surface replaces the first rather than drawing two borders.
    latPanel(&view, 10);
    latPanel(&view, 10);
    QColor panelLine(255, 255, 255);
    panelLine.setAlphaF(0.10f);
    EXPECT_TRUE(kit::sameColor(kit::render(view).pixelColor(60, 0), kit::over(panelLine, red())));
}

TEST(LatViewKit, WindowBackgroundFollowsTheAppearance)
{
    kit::Appearance appearance(false);
    QWidget window;
    window.resize(50, 40);
    latWindowBackground(&window);
    // 0,0 and 49,39 are opposite corners, so the background covers the whole window, corners
    // included.
    EXPECT_TRUE(kit::sameColor(kit::render(window).pixelColor(0, 0), QColor(0xF5, 0xF4, 0xF2)));
    appearance.set(true);
    EXPECT_TRUE(kit::sameColor(kit::render(window).pixelColor(49, 39), QColor(0x12, 0x11, 0x10)));
}

TEST(LatViewKit, KeycapIsAtLeast24By22AndGrowsWithItsLabel)
{
    // One-character labels all get the 24×22 minimum.
    for (const QString& label : {QStringLiteral("A"), QStringLiteral("⌥"), QStringLiteral("1")})
        EXPECT_EQ(LatKeycap(label).sizeHint(), QSize(24, 22)) << qPrintable(label);

    const QString long_ = QStringLiteral("Space");
    const qreal text = QFontMetricsF(LatTheme::keycapFont()).horizontalAdvance(long_);
    const QSize size = LatKeycap(long_).sizeHint();
    EXPECT_GT(size.width(), 24);
    // Longer labels get their text advance plus 14, within a pixel for rounding, while the height
    // stays 22.
    EXPECT_NEAR(size.width(), text + 14, 1);
    EXPECT_EQ(size.height(), 22);
}

TEST(LatViewKit, KeycapPaintsChipBorderAndInkLabel)
{
    kit::Appearance appearance(false);
    LatKeycap cap("Space");
    const QImage image = kit::render(cap);
    const QColor chip(0xE8, 0xE6, 0xE2);
    QColor lineSoft(0x14, 0x14, 0x13);
    lineSoft.setAlphaF(0.07f);
    // 3,11 lies inside the border and to the left of the label.
    EXPECT_TRUE(kit::sameColor(image.pixelColor(3, 11), chip));
    // The top-centre pixel is the soft line drawn over the chip.
    EXPECT_TRUE(kit::sameColor(image.pixelColor(cap.width() / 2, 0), kit::over(lineSoft, chip)));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    // The darkest label pixel is ink.
    int darkest = 255;
    // Scans inside a 7-pixel inset at the sides and 2 pixels at top and bottom, so mostly the
    // label is read. Lightness below 0x30 is far darker than the chip.
    for (int x = 7; x < cap.width() - 7; ++x)
        for (int y = 2; y < 20; ++y)
            darkest = std::min(darkest, image.pixelColor(x, y).lightness());
    EXPECT_LT(darkest, 0x30);
}

TEST(LatViewKit, TextPiecesUseTheirFontsAndTokens)
{
    kit::Appearance appearance(false);
    LatTitle title("Arrange", 40);
    // Qt keeps letter spacing in 64ths of a pixel.
    EXPECT_NEAR(title.font().letterSpacing(), -1.2, 1 / 64.0);
    EXPECT_EQ(title.font().letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_EQ(QFontInfo(title.font()).family(), "Geist");
    EXPECT_EQ(title.font().weight(), QFont::Medium);
    // Size 40 gives −1.2 and size 22 gives −0.66; both are −0.03 times the size.
    EXPECT_NEAR(LatTitle("x", 22).font().letterSpacing(), -0.66, 1 / 64.0);

    LatEyebrow eyebrow("Step one");
    EXPECT_EQ(QFontInfo(eyebrow.font()).pixelSize(), 13);
    EXPECT_EQ(eyebrow.font().weight(), QFont::Medium);

    // The most opaque pixels carry the token colour.
    const auto strongest = latInkOf;
    // The eyebrow carries the accent colours (0xA43A0A light, 0xE07A4A dark, as in the theme's
    // accent row), and the title carries ink.
    EXPECT_TRUE(kit::sameColor(strongest(kit::render(eyebrow)), QColor(0xA4, 0x3A, 0x0A), 6));
    EXPECT_TRUE(kit::sameColor(strongest(kit::render(title)), QColor(0x14, 0x14, 0x13), 6));
    appearance.set(true);
    EXPECT_TRUE(kit::sameColor(strongest(kit::render(eyebrow)), QColor(0xE0, 0x7A, 0x4A), 6));

    // Given less width than one line needs, a text wraps and grows taller.
    LatTitle wrapping("Let Lattimo arrange your windows.", 30);
    // The height at the natural one-line width is the baseline. At half that width the words must
    // wrap onto more lines.
    const int oneLine = wrapping.heightForWidth(wrapping.sizeHint().width());
    EXPECT_GT(wrapping.heightForWidth(wrapping.sizeHint().width() / 2), oneLine);
}

TEST(LatViewKit, HairlineIsOnePixelOfLineAsWideAsOffered)
{
    kit::Appearance appearance(true);
    LatHairline hairline;
    EXPECT_EQ(hairline.sizeHint().height(), 1);
    // One pixel high and Expanding horizontally, so a layout stretches it across the width it
    // offers.
    EXPECT_EQ(hairline.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    hairline.resize(300, 1);
    QColor white(255, 255, 255);
    white.setAlphaF(0.10f);
    const QImage image = kit::render(hairline);
    // Both ends of the 300 pixels carry the dark line colour, dark being the appearance set at
    // construction.
    EXPECT_TRUE(kit::sameColor(image.pixelColor(0, 0), white));
    EXPECT_TRUE(kit::sameColor(image.pixelColor(299, 0), white));
}

namespace {

// What a surface looks like drawn as a path, filled at once.
QPainterPath surfacePath(bool ring, const QRectF& rect, qreal radius, qreal width)
{
    // The reference shape. For a ring, the inner path is the rectangle shrunk by width on every
    // side with its radius reduced by width, and odd-even filling keeps only the band between the
    // two. A 560×230 rectangle of radius 14 with width 1 leaves a one-pixel band whose inner
    // corners have radius 13.
    QPainterPath path = LatTheme::continuousRect(rect, radius);
    if (ring) {
        path.addPath(LatTheme::continuousRect(rect.adjusted(width, width, -width, -width), radius - width));
        path.setFillRule(Qt::OddEvenFill);
    }
    return path;
}

// The largest red, green or blue difference over all pixels; alpha is not compared. Both images
// must have the same size, which the callers get by drawing both with one lambda.
int largestChannelDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

} // namespace

// Surfaces are copied from pictures kept between paints; a copy has to land on the pixels the
// path itself would cover, whatever the size, the place within a pixel, the painter's scale
// or opacity, and also the second time (from the kept picture), next to the same shape one
// fraction of a pixel away.
TEST(LatViewKit, SurfacesPaintThePixelsOfTheirPath)
{
    struct Case
    {
        const char* what;
        bool ring;
        QRectF rect;
        qreal radius;
        qreal scale;
        QPointF shift; // the painter's own translation
        QColor color;
        qreal opacity;
    };
    const Case cases[] = {
        {"tall card outline", true, {10, 10, 560, 230}, 14, 1, {}, QColor(0, 0, 0, 30), 1},
        {"tall card fill", false, {10, 10, 560, 230}, 14, 1, {}, QColor(252, 251, 250), 1},
        {"pill off the pixel grid", true, {3.5, 2.25, 80, 26}, 13, 1, {}, QColor(20, 20, 20, 40), 1},
        {"narrow tall capsule", false, {20, 4, 6, 300}, 3, 1, {}, QColor(90, 90, 90, 115), 1},
        {"outline at twice the scale", true, {0.5, 0.5, 200, 150}, 10, 2, {}, QColor(0, 0, 0, 30), 1},
        {"fill at one and a half, shifted", false, {4, 4, 100, 200}, 8, 1.5, {0.3, 0.7}, QColor(200, 30, 30, 200), 1},
        {"half-transparent painter", true, {6, 6, 300, 180}, 12, 1, {}, QColor(0, 0, 0, 60), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The image reaches the rectangle's bottom-right plus the shift plus a 12-pixel margin,
        // then scaled. For the twice-scale outline that is (200.5 + 12) × 2 = 425 by (150.5 + 12)
        // × 2 = 325.
        const QPointF corner = (c.rect.bottomRight() + c.shift + QPointF(12, 12)) * c.scale;
        const QSize size(int(corner.x()), int(corner.y()));
        // Draws one case either through LatSurface or as the antialiased reference path, with the
        // same scale, translation, opacity and background.
        auto draw = [&](bool throughSurface, QPointF offset) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(245, 244, 242));
            QPainter p(&image);
            p.scale(c.scale, c.scale);
            p.translate(c.shift + offset);
            p.setOpacity(c.opacity);
            if (throughSurface) {
                // strokeBorder is compared with the one-pixel ring, and fill with the plain shape.
                if (c.ring)
                    LatSurface::strokeBorder(p, c.rect, c.radius, c.color);
                else
                    LatSurface::fill(p, c.rect, c.radius, c.color);
            } else {
                p.setRenderHint(QPainter::Antialiasing);
                p.fillPath(surfacePath(c.ring, c.rect, c.radius, 1), c.color);
            }
            return image;
        };
        // The zero offset comes twice, so the second draw is served from the picture kept by the
        // first. The half and quarter pixel offsets check that a picture kept at one sub-pixel
        // place is not reused at another.
        for (const QPointF offset : {QPointF(), QPointF(), QPointF(0, 0.5), QPointF(0.25, 0)}) {
            // A difference of at most one level per channel leaves room for rounding.
            EXPECT_LE(largestChannelDifference(draw(true, offset), draw(false, offset)), 1)
                << "offset " << offset.x() << "," << offset.y();
        }
    }
}

// Texts are copied from pictures kept between paints: a copy lays the pixels drawText would,
// also the second time, and a text of another colour, wording or place within a pixel is not
// taken for one drawn before.
TEST(LatViewKit, KeptTextPicturesLayTheTextsOwnPixels)
{
    // Registers the kit's fonts before any text is drawn in this test.
    LatFonts::registerFonts();
    struct Case
    {
        const char* what;
        QString text;
        QRectF rect;
        int flags;
        qreal scale;
        qreal opacity;
    };
    const QString wrapping
        = QStringLiteral("Light or dark look for Settings and onboarding. Other apps aren't changed.");
    const Case cases[] = {
        {"one line, centred", QStringLiteral("Restart"), {10, 4, 80, 26}, Qt::AlignCenter, 1, 1},
        {"wrapped, off the pixel grid", wrapping, {12.5, 3.25, 170, 90}, Qt::AlignLeft | Qt::TextWordWrap, 1, 1},
        {"clipped to its rectangle", wrapping, {4, 4, 120, 20}, Qt::AlignLeft | Qt::TextWordWrap, 1, 1},
        {"at twice the scale", QStringLiteral("General"), {6, 6, 90, 24}, Qt::AlignLeft | Qt::AlignVCenter, 2, 1},
        {"half-transparent painter", QStringLiteral("Stopped"), {6, 6, 90, 24}, Qt::AlignRight, 1, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto draw = [&](bool kept, const QString& text, const QColor& color, QPointF offset) {
            // 200×110 logical pixels at the case's device pixel ratio, so scale 2 gives a 400×220
            // image while the painter keeps working in logical units.
            QImage image(QSize(200, 110) * c.scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.scale);
            image.fill(QColor(245, 244, 242));
            QPainter p(&image);
            p.translate(offset);
            p.setOpacity(c.opacity);
            p.setFont(LatTheme::sans(13, QFont::Medium));
            p.setPen(color);
            // latDrawText gets the painter after its font, pen, opacity and offset are set, and
            // the same rectangle, flags and text that drawText gets.
            if (kept)
                latDrawText(p, c.rect, c.flags, text);
            else
                p.drawText(c.rect, c.flags, text);
            return image;
        };
        const QColor ink(30, 30, 30), accent(200, 60, 40);
        // Two rounds, so in the second round the kept drawings come from pictures made in the
        // first.
        for (int round = 0; round < 2; ++round) {
            EXPECT_LE(largestChannelDifference(draw(true, c.text, ink, {}), draw(false, c.text, ink, {})), 1);
            // The same text in another colour, then a different wording and a half-pixel offset,
            // must each match drawText rather than a picture kept for the ink text.
            EXPECT_LE(largestChannelDifference(draw(true, c.text, accent, {}), draw(false, c.text, accent, {})), 1);
            EXPECT_LE(largestChannelDifference(draw(true, c.text + u'!', ink, {}), draw(false, c.text + u'!', ink, {})),
                      1);
            EXPECT_LE(largestChannelDifference(draw(true, c.text, ink, {0, 0.5}), draw(false, c.text, ink, {0, 0.5})),
                      1);
        }
    }
}

// The thin bar's handle is painted in place of its style sheet; it looks as the style sheet
// draws it, at the top, in the middle and at the end of a long page.
TEST(LatViewKit, ThinScrollBarHandleLooksAsItsStyleSheetDrawsIt)
{
    QScrollBar bar(Qt::Vertical);
    latThinScrollBar(&bar);
    bar.setRange(0, 2000);
    bar.setPageStep(400);
    // Range 0 to 2000 with a page of 400 makes the handle about 400 / 2400, a sixth of the
    // 420-pixel track, so it lands in clearly different places at the three values.
    bar.resize(bar.sizeHint().width(), 420);
    auto grab = [&bar] {
        QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(245, 244, 242));
        bar.render(&image);
        return image;
    };
    // Polishing applies the style sheet before the first grab.
    bar.ensurePolished();
    // The bare background, used to check that a handle was drawn at all.
    QImage blank(bar.size(), QImage::Format_ARGB32_Premultiplied);
    blank.fill(QColor(245, 244, 242));
    for (const int value : {0, 1000, 2000}) {
        SCOPED_TRACE(value);
        bar.setValue(value);
        const QImage painted = grab();
        // The painter is found by its object name. It is both a child of the bar and an event
        // filter on it.
        QObject* painter = bar.findChild<QObject*>(QStringLiteral("latThinScrollBarPainter"));
        ASSERT_NE(painter, nullptr);
        painter->setParent(nullptr); // the style sheet alone
        // Removing it both as a child and as a filter leaves the style sheet to draw alone.
        bar.removeEventFilter(painter);
        const QImage sheet = grab();
        EXPECT_LE(largestChannelDifference(painted, sheet), 1);
        // Some channel must differ from the bare background by more than 40 levels.
        EXPECT_GT(largestChannelDifference(painted, blank), 40) << "no handle drawn";
        // Reinstalled in both ways before the next value.
        bar.installEventFilter(painter);
        painter->setParent(&bar);
    }
}
