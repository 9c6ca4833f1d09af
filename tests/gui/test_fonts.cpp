/*
 * Checks the bundled font helper: registered families resolve at their exact weight and pixel
 * size, fractional sizes survive the trip through points, and a missing or misspelt family yields
 * the system font at the requested size and weight. Only lower-case .ttf files of a listable
 * folder register. All tests share one process-wide application font database, and some remove
 * every application font from it. Each test that needs the bundled faces therefore calls
 * registerFonts itself rather than relying on an earlier test.
 */
#include "Core/Design/LatFonts.h"
#include "Core/Design/LatTheme.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Font databases don't always mark monospaced faces as fixed pitch; the glyphs tell.
bool monospaced(const QFont& font)
{
    // A proportional face gives 'i' a narrower advance than 'M', so equal advances for 'i', '1'
    // and 'M' show fixed pitch.
    const QFontMetricsF fm(font);
    return fm.horizontalAdvance('i') == fm.horizontalAdvance('M')
           && fm.horizontalAdvance('1') == fm.horizontalAdvance('M');
}
} // namespace

TEST(LatFonts, BundledFamiliesResolveAtTheirWeightAndPixelSize)
{
    LatFonts::registerFonts();
    struct Case
    {
        QString family;
        qreal size;
        QFont::Weight weight;
    };
    // The weights run from Thin to Black across both families, so a weight that quietly falls back
    // to a neighbouring face shows up as a mismatch in info.weight().
    const Case cases[] = {
        {"Geist", 13, QFont::Medium},        {"Geist", 13, QFont::Normal}, {"Geist", 26, QFont::DemiBold},
        {"Geist", 9, QFont::Thin},           {"Geist", 40, QFont::Black},  {"Geist Mono", 12, QFont::Medium},
        {"Geist Mono", 12, QFont::DemiBold},
    };
    for (const Case& c : cases) {
        const QFontInfo info(LatFonts::font(c.family, c.size, c.weight));
        EXPECT_EQ(info.family(), c.family) << qPrintable(c.family) << " " << c.weight;
        EXPECT_EQ(info.weight(), c.weight) << qPrintable(c.family) << " " << c.weight;
        // pixelSize is an integer; int(c.size) is exact here because every case uses a whole size.
        EXPECT_EQ(info.pixelSize(), int(c.size)) << qPrintable(c.family);
        EXPECT_FALSE(info.italic());
    }
    EXPECT_TRUE(monospaced(LatTheme::keycapFont()));
    EXPECT_EQ(QFontInfo(LatTheme::bodyFont()).family(), "Geist");
    EXPECT_EQ(QFontInfo(LatTheme::titleFont(22)).weight(), QFont::Medium);
}

TEST(LatFonts, FractionalSizesKeepTheirPixelSizeOnThisScreen)
{
    const QFont font = LatFonts::font("Geist", 11.5, QFont::Normal);
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // The size is held in points, and points × dpi / 72 gives pixels back: at 96 dpi, 11.5 px is
    // 8.625 pt, and 8.625 × 96 / 72 = 11.5.
    EXPECT_NEAR(font.pointSizeF() * dpi / 72, 11.5, 0.01);
}

TEST(LatFonts, MissingTypefacesFallBackToTheSystemFontOfTheSameSize)
{
    LatFonts::registerFonts();
    // As if the bundled files were missing.
    QFontDatabase::removeAllApplicationFonts();

    // With the files gone, the weight is still carried on the QFont, and the resolved face keeps
    // the asked pixel size.
    const QFont sans = LatFonts::font("Geist", 13, QFont::Medium);
    const QFontInfo sansInfo(sans);
    EXPECT_NE(sansInfo.family(), "Geist");
    EXPECT_EQ(sansInfo.pixelSize(), 13);
    EXPECT_EQ(sans.weight(), QFont::Medium);

    const QFont mono = LatFonts::font("Geist Mono", 12, QFont::DemiBold);
    EXPECT_NE(QFontInfo(mono).family(), "Geist Mono");
    EXPECT_TRUE(monospaced(mono));
    EXPECT_EQ(QFontInfo(mono).pixelSize(), 12);
    EXPECT_EQ(mono.weight(), QFont::DemiBold);
}

TEST(LatFonts, ASubstitutedFamilyIsNotUsed)
{
    // The database would hand out some other family for an unknown or misspelt name.
    for (const QString& family : {QStringLiteral("No Such Family"), QStringLiteral("geist")}) {
        const QFont font = LatFonts::font(family, 15, QFont::Normal);
        // The whole family list is the system font's, so the database gets no unknown name to
        // substitute; the check is case-sensitive, which is why "geist" fails too.
        EXPECT_EQ(font.families(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).families())
            << qPrintable(family);
        EXPECT_EQ(QFontInfo(font).pixelSize(), 15);
    }
}

TEST(LatFonts, OnlyLowerCaseTtfFilesOfAListableFolderRegister)
{
    // Whatever registered the bundled fonts before in this process is undone.
    QFontDatabase::removeAllApplicationFonts();
    ASSERT_FALSE(QFontDatabase::families().contains("Geist"));
    QTemporaryDir dir;
    // The folder holds only an upper-case .TTF and the licence text: it lists, so the call
    // succeeds, but nothing registers.
    ASSERT_TRUE(QFile::copy(":/Fonts/Geist-Regular.ttf", dir.filePath("Geist-Regular.TTF")));
    ASSERT_TRUE(QFile::copy(":/Fonts/OFL.txt", dir.filePath("OFL.txt")));
    EXPECT_TRUE(LatFonts::registerFolder(dir.path()));
    EXPECT_FALSE(QFontDatabase::families().contains("Geist"));

    ASSERT_TRUE(QFile::copy(":/Fonts/Geist-Regular.ttf", dir.filePath("Geist-Regular.ttf")));
    EXPECT_TRUE(LatFonts::registerFolder(dir.path()));
    EXPECT_TRUE(QFontDatabase::families().contains("Geist"));

    QTemporaryDir empty;
    EXPECT_TRUE(LatFonts::registerFolder(empty.path()));
    // An empty folder still counts as listable and returns true; a folder that doesn't exist
    // returns false.
    EXPECT_FALSE(LatFonts::registerFolder(empty.filePath("missing")));
}

TEST(LatFonts, TheResourceFolderHoldsStaticUprightFacesAndTheLicence)
{
    const QStringList files = QDir(":/Fonts").entryList(QDir::Files);
    EXPECT_TRUE(files.contains("OFL.txt"));
    int faces = 0;
    for (const QString& f : files) {
        // endsWith is case-sensitive, so only lower-case .ttf files are counted, as registerFolder
        // accepts them.
        if (!f.endsWith(".ttf"))
            continue;
        ++faces;
        EXPECT_FALSE(f.contains("Italic", Qt::CaseInsensitive)) << qPrintable(f);
        EXPECT_FALSE(f.contains("Variable", Qt::CaseInsensitive)) << qPrintable(f);
    }
    EXPECT_EQ(faces, 18); // nine weights of each family
}
