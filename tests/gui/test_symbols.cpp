/*
 * Tests for the symbol set that the windows draw from. They check that it holds exactly the names
 * the windows ask for and that each draws some ink without filling its box. They also cover
 * unknown names, theme-token colour, device scale with caching, filled variants with a cut-out
 * mark, and stroke weight. Most checks measure ink through coverage, which sums pixel alpha, so
 * results depend on the rendered images and not on any vector data.
 */
#include "Kit/LatSymbolView.h"
#include "Kit/LatSymbols.h"
#include "test_kit_support.h"

#include <QDir>
#include <QPainter>
#include <QPixmapCache>
#include <gtest/gtest.h>

namespace {

// Every system-symbol name that the windows (settings pages, onboarding, About, feedback,
// shortcut catalogue) ask for.
const QStringList& usedNames()
{
    // The list is built once on first call. Its length must equal the symbol set's size, so adding
    // a symbol to the set without adding its name here fails the first test.
    static const QStringList names = {"align.horizontal.center",
                                      "app.badge.checkmark",
                                      "app.dashed",
                                      "apple.logo",
                                      "arrow.clockwise",
                                      "arrow.counterclockwise",
                                      "arrow.down",
                                      "arrow.down.square",
                                      "arrow.down.to.line",
                                      "arrow.left",
                                      "arrow.left.and.right",
                                      "arrow.left.arrow.right",
                                      "arrow.left.square",
                                      "arrow.left.to.line",
                                      "arrow.right",
                                      "arrow.right.and.line.vertical.and.arrow.left",
                                      "arrow.right.square",
                                      "arrow.right.to.line",
                                      "arrow.triangle.2.circlepath",
                                      "arrow.up",
                                      "arrow.up.and.down",
                                      "arrow.up.left.and.arrow.down.right",
                                      "arrow.up.right",
                                      "arrow.up.square",
                                      "arrow.up.to.line",
                                      "checkmark",
                                      "checkmark.circle.fill",
                                      "checkmark.shield",
                                      "chevron.left",
                                      "circle",
                                      "circle.lefthalf.filled",
                                      "command",
                                      "computermouse",
                                      "cpu",
                                      "cursorarrow.motionlines",
                                      "cursorarrow.rays",
                                      "display.2",
                                      "doc.text",
                                      "exclamationmark.circle",
                                      "exclamationmark.triangle",
                                      "exclamationmark.triangle.fill",
                                      "eye.slash",
                                      "folder",
                                      "gearshape",
                                      "hand.draw",
                                      "hand.raised.fingers.spread",
                                      "hare",
                                      "info.circle",
                                      "keyboard",
                                      "line.3.horizontal",
                                      "lock",
                                      "macwindow.badge.plus",
                                      "macwindow.on.rectangle",
                                      "menubar.rectangle",
                                      "number",
                                      "paintpalette",
                                      "plus",
                                      "plus.square.on.square",
                                      "power",
                                      "record.circle.fill",
                                      "rectangle.3.group",
                                      "rectangle.badge.plus",
                                      "rectangle.lefthalf.inset.filled",
                                      "rectangle.righthalf.inset.filled",
                                      "rectangle.split.3x1",
                                      "speedometer",
                                      "square.and.arrow.down",
                                      "square.dashed",
                                      "square.stack.3d.up",
                                      "tortoise",
                                      "viewfinder",
                                      "wind",
                                      "xmark"};
    return names;
}

// How much of the image is covered, in full-alpha pixels.
double coverage(const QImage& image)
{
    // Each pixel adds its alpha as a fraction, so antialiased edges count partly: one opaque pixel
    // and two half-transparent ones add up to 2.0. The result is in pixels, not a share of the
    // image; callers divide by the area themselves.
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += image.pixelColor(x, y).alphaF();
    return sum;
}

} // namespace

TEST(LatSymbols, EveryUsedNameDrawsSomething)
{
    // The size check and the per-name contains check work together. A symbol in the set that no
    // window uses makes the sizes differ even though every used name is found.
    EXPECT_EQ(LatSymbols::names().size(), usedNames().size());
    for (const QString& name : usedNames()) {
        EXPECT_TRUE(LatSymbols::contains(name)) << qPrintable(name);
        const QImage image = LatSymbols::pixmap(name, 13, QFont::Normal, Qt::black).toImage();
        ASSERT_FALSE(image.isNull()) << qPrintable(name);
        // Some ink, and not a filled box.
        const double covered = coverage(image) / (image.width() * image.height());
        EXPECT_GT(covered, 0.05) << qPrintable(name);
        EXPECT_LT(covered, 0.75) << qPrintable(name);
    }
}

TEST(LatSymbols, OnlyTheMappedIconsAreBundled)
{
    // The bundle is capped at fewer than 100 SVGs so unmapped icons do not ship, and the licence
    // text must sit beside them.
    const QStringList files = QDir(":/Symbols").entryList({"*.svg"}, QDir::Files);
    EXPECT_LT(files.size(), 100);
    EXPECT_TRUE(QFile::exists(":/Symbols/LICENSE.txt"));
}

TEST(LatSymbols, AnUnknownNameDrawsNothing)
{
    EXPECT_FALSE(LatSymbols::contains("sparkles"));
    // An unknown name gives a null pixmap, so callers can test for it instead of receiving a
    // placeholder.
    EXPECT_TRUE(LatSymbols::pixmap("sparkles", 13, QFont::Normal, Qt::black).isNull());
    LatSymbolView view("sparkles", 13, QFont::Normal, LatTheme::muted);
    // The view draws nothing at all for an unknown name: not even a fallback mark adds coverage.
    EXPECT_EQ(coverage(kit::render(view)), 0);
}

TEST(LatSymbols, DrawnInTheTokenColourAtTheRequestedScale)
{
    // Starts in the light appearance. The switch to dark later re-renders the same view, so the
    // colour must be resolved from the theme token at paint time.
    kit::Appearance appearance(false);
    LatSymbolView view("gearshape", 13, QFont::Normal, LatTheme::accent);
    // A 13-point symbol gets a 16 by 16 box.
    EXPECT_EQ(view.sizeHint(), QSize(16, 16));
    QImage image = kit::render(view);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Antialiased edge pixels blend with the background, so only pixels at alpha 200 or
            // more are checked against the token colour. The expected colour takes the pixel's own
            // alpha, and a tolerance of 4 is allowed.
            if (c.alpha() < 200)
                continue;
            ++opaque;
            EXPECT_TRUE(kit::sameColor(c, QColor(0xA4, 0x3A, 0x0A, c.alpha()), 4));
        }
    // Guards against a pass with no pixels checked: at least 11 opaque pixels must have matched.
    EXPECT_GT(opaque, 10);

    appearance.set(true);
    image = kit::render(view);
    bool darkAccent = false;
    // The search stops at the first opaque pixel in the dark accent; one is enough to show the
    // token changed with the appearance.
    for (int y = 0; y < image.height() && !darkAccent; ++y)
        for (int x = 0; x < image.width() && !darkAccent; ++x)
            darkAccent = image.pixelColor(x, y).alpha() > 200
                         && kit::sameColor(image.pixelColor(x, y),
                                           QColor(0xE0, 0x7A, 0x4A, image.pixelColor(x, y).alpha()), 4);
    EXPECT_TRUE(darkAccent);

    const QPixmap x2 = LatSymbols::pixmap("gearshape", 13, QFont::Normal, Qt::black, 2);
    // Scale 2 doubles the device pixels, so the 16-point box becomes 32 by 32. The ratio of 2
    // keeps its logical size at 16.
    EXPECT_EQ(x2.size(), QSize(32, 32));
    EXPECT_EQ(x2.devicePixelRatio(), 2);
    // Drawn once, then served from the cache.
    EXPECT_EQ(LatSymbols::pixmap("gearshape", 13, QFont::Normal, Qt::black, 2).cacheKey(), x2.cacheKey());
}

TEST(LatSymbols, FilledVariantsCutTheirMarkOutOfASolidShape)
{
    const QImage outline = LatSymbols::pixmap("exclamationmark.triangle", 20, QFont::Normal, Qt::black).toImage();
    const QImage filled = LatSymbols::pixmap("exclamationmark.triangle.fill", 20, QFont::Normal, Qt::black).toImage();
    // The filled triangle is solid apart from its mark, so it carries more than twice the
    // outline's ink.
    EXPECT_GT(coverage(filled), 2 * coverage(outline));
    // At 24 pixels the "!" stands at x = 12: clear in the filled triangle, inked in the outline.
    EXPECT_LT(filled.pixelColor(12, 11).alpha(), 40);
    EXPECT_GT(outline.pixelColor(12, 11).alpha(), 150);
    // A point inside the lower-left body of the triangle, solid only in the filled variant.
    EXPECT_GT(filled.pixelColor(7, 17).alpha(), 200);

    const QImage check = LatSymbols::pixmap("checkmark.circle.fill", 20, QFont::Normal, Qt::black).toImage();
    EXPECT_GT(check.pixelColor(6, 6).alpha(), 200);  // the disc
    EXPECT_LT(check.pixelColor(10, 14).alpha(), 60); // the check's corner, cut out
}

TEST(LatSymbols, HeavierWeightsDrawHeavierStrokes)
{
    // All three weights are drawn at scale 2 with the same name and size. Only the stroke differs,
    // and the coverages must rise strictly from light to regular to bold.
    const double light = coverage(LatSymbols::pixmap("arrow.right", 13, QFont::Light, Qt::black, 2).toImage());
    const double regular = coverage(LatSymbols::pixmap("arrow.right", 13, QFont::Normal, Qt::black, 2).toImage());
    const double bold = coverage(LatSymbols::pixmap("arrow.right", 13, QFont::Bold, Qt::black, 2).toImage());
    EXPECT_LT(light, regular);
    EXPECT_LT(regular, bold);
}
