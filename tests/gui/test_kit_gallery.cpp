// Pictures of every kit piece in both appearances and of the status-item image, saved under
// build/artifacts for a person to look at, each also checked for what a test can see of it:
// nothing cut or overlapping.
#include "Brand/LatLogo.h"
#include "Brand/LatLogoMark.h"
#include "Brand/LatMenuBarIcon.h"
#include "Core/Design/LatFonts.h"
#include "Kit/LatEyebrow.h"
#include "Kit/LatHairline.h"
#include "Kit/LatKeycap.h"
#include "Kit/LatLabel.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatPillButtonStyle.h"
#include "Kit/LatSurface.h"
#include "Kit/LatSymbolView.h"
#include "Kit/LatSymbols.h"
#include "Kit/LatTitle.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds a caption label in 10-point Geist Mono. The colour token is resolved once, when the label
// is made, so the label keeps the appearance that is current at that moment. The gallery test
// rebuilds every board and sheet after each appearance switch for this reason.
QLabel* caption(const QString& text, const LatColor& color = LatTheme::muted)
{
    auto* label = new QLabel(text);
    label->setFont(LatFonts::font("Geist Mono", 10, QFont::Normal));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color.resolve());
    label->setPalette(p);
    return label;
}

// Both pill kinds in each state, drawn with the style directly: at rest, hovered, pressed,
// disabled, and disabled under the pointer.
class PillStates : public QWidget
{
public:
    // There are five cells of 118 px across (one per state) and two rows of 44 px (primary, then
    // secondary). Each pill sits 4 px into its cell and is 106 × 34, which leaves an 8 px gap
    // across and 6 px down between pills.
    PillStates() { setFixedSize(5 * 118, 2 * 44); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Each State lines up with the name at the same index below. The first field is 1 only in
        // the two hovered entries, the second is true only for Pressed, and the third is false for
        // the two disabled ones.
        const LatPillButtonStyle::State states[]
            = {{0, false, true}, {1, false, true}, {0, true, true}, {0, false, false}, {1, false, false}};
        const char* names[] = {"Rest", "Hover", "Pressed", "Disabled", "Dis+hov"};
        int row = 0;
        // Row 0 is the primary style and row 1 is the secondary style; row advances once per
        // style.
        for (const auto* style : {&LatPillButtonStyle::latPrimary, &LatPillButtonStyle::latSecondary}) {
            for (int i = 0; i < 5; ++i) {
                // For the last state (i = 4) the pill spans x 476 to 582, inside the 590 px width
                // set in the constructor.
                const QRectF r(i * 118 + 4, row * 44 + 4, 106, 34);
                style->paintBackground(p, r, states[i]);
                // The opacity, font and pen are set inside save/restore, so they apply only to
                // this label. The next cell's paintBackground then starts from the painter's
                // original state, not from this label's opacity.
                p.save();
                p.setOpacity(LatPillButtonStyle::opacity(states[i]));
                p.setFont(LatPillButtonStyle::font());
                p.setPen(style->labelColor());
                p.drawText(r, Qt::AlignCenter, QString::fromLatin1(names[i]));
                p.restore();
            }
            ++row;
        }
    }
};

// Every token as a swatch on the window background.
class Swatches : public QWidget
{
public:
    // Six columns of 100 px by four rows of 30 px give 24 places for the 20 tokens. That is three
    // full rows plus two swatches in the fourth.
    Swatches() { setFixedSize(6 * 100, 4 * 30); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const std::pair<const char*, const LatColor*> tokens[] = {
            {"bg", &LatTheme::bg},
            {"raised", &LatTheme::raised},
            {"fill", &LatTheme::fill},
            {"fillStrong", &LatTheme::fillStrong},
            {"chip", &LatTheme::chip},
            {"ink", &LatTheme::ink},
            {"muted", &LatTheme::muted},
            {"accent", &LatTheme::accent},
            {"line", &LatTheme::line},
            {"lineSoft", &LatTheme::lineSoft},
            {"buttonBg", &LatTheme::buttonBg},
            {"buttonInk", &LatTheme::buttonInk},
            {"buttonHover", &LatTheme::buttonHover},
            {"panel", &LatTheme::panel},
            {"success", &LatTheme::success},
            {"warning", &LatTheme::warning},
            {"danger", &LatTheme::danger},
            {"panelInk", &LatTheme::panelInk},
            {"panelMuted", &LatTheme::panelMuted},
            {"panelLine", &LatTheme::panelLine},
        };
        QPainter p(this);
        p.setFont(LatFonts::font("Geist Mono", 10, QFont::Normal));
        int i = 0;
        for (const auto& [name, token] : tokens) {
            // Tokens fill row by row. For example, the eighth token (i = 7) lands in column 1, row
            // 1, so its box starts at (100, 30).
            const QRectF box((i % 6) * 100, (i / 6) * 30, 22, 22);
            LatSurface::fill(p, box, 5, *token);
            // Every swatch gets the line border, so a token close to the window background still
            // shows its edge.
            LatSurface::strokeBorder(p, box, 5, LatTheme::line);
            p.setPen(LatTheme::muted.resolve());
            // The name box starts 28 px right of the swatch's left edge (its 22 px width plus a 6
            // px gap). It is widened by 50 to end at offset 100, exactly where the next column
            // starts.
            p.drawText(box.translated(28, 0).adjusted(0, 0, 50, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::fromLatin1(name));
            ++i;
        }
    }
};

// Lays out one LatKeycap per label in order, with no margins and 4 px between caps. The trailing
// stretch keeps the caps at the left.
QWidget* keycaps(const QStringList& labels)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (const QString& l : labels)
        layout->addWidget(new LatKeycap(l));
    layout->addStretch();
    return row;
}

// Places each symbol, drawn at pointSize with its name as a caption, row by row. Index i goes to
// row i / columns and column i % columns; with three columns, the fifth name (i = 4) lands at row
// 1, column 1. Because the names come from LatSymbols::names(), every symbol in that list appears.
QWidget* symbolGrid(qreal pointSize, const LatColor& color, int columns)
{
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(4);
    const QStringList names = LatSymbols::names();
    for (int i = 0; i < names.size(); ++i) {
        auto* cell = new QWidget;
        auto* h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        h->addWidget(new LatSymbolView(names[i], pointSize, QFont::Normal, color));
        h->addWidget(caption(names[i]));
        h->addStretch();
        layout->addWidget(cell, i / columns, i % columns);
    }
    return grid;
}

// The whole kit on one window-sized board.
std::unique_ptr<QWidget> board()
{
    // The caller owns the window through the unique_ptr. Every other widget built here is parented
    // to it through the layouts, so deleting the window frees the whole board.
    auto window = std::make_unique<QWidget>();
    latWindowBackground(window.get());
    auto* v = new QVBoxLayout(window.get());
    v->setContentsMargins(28, 24, 28, 24);
    v->setSpacing(14);

    v->addWidget(new LatEyebrow("Design kit"));
    v->addWidget(new LatTitle("Arrange your windows in a row", 26));
    v->addWidget(new LatHairline);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(24);
    brand->addWidget(new LatLogo(15));
    brand->addWidget(new LatLogoMark(32, LatTheme::ink));
    brand->addWidget(new LatLogoMark(16, LatTheme::accent));
    brand->addWidget(new LatLogo(26));
    brand->addStretch();
    v->addLayout(brand);

    // The card holds real pills in each kind, including one disabled and some with symbols. It
    // also holds PillStates, which paints the hover and pressed looks that a still picture of live
    // buttons cannot reach.
    auto* card = latCard(new QWidget, 14);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 14, 16, 14);
    cardLayout->setSpacing(10);
    cardLayout->addWidget(new LatTitle("A card", 15));
    cardLayout->addWidget(keycaps({"⌃", "⌥", "H", "←", "Space", "F12"}));
    auto* pills = new QHBoxLayout;
    pills->setSpacing(8);
    pills->addWidget(new LatPillButton(LatPillButtonStyle::latPrimary, "Continue"));
    auto* back = new LatPillButton(LatPillButtonStyle::latSecondary, "Back");
    // Adds the arrow on the left edge at 11 points, medium weight, 6 px from the text. The pill
    // test checks that a symbol widens the pill by its size and this spacing.
    back->setSymbol("arrow.left", 11, QFont::Medium, Qt::LeftEdge, 6);
    pills->addWidget(back);
    auto* grant = new LatPillButton(LatPillButtonStyle::latPrimary, "Grant Access");
    grant->setSymbol("arrow.up.right", 10.5, QFont::Medium, Qt::RightEdge, 7);
    pills->addWidget(grant);
    auto* disabled = new LatPillButton(LatPillButtonStyle::latSecondary, "Check again");
    disabled->setSymbol("arrow.clockwise", 10, QFont::Medium, Qt::LeftEdge, 6);
    // Disabling this pill shows the disabled look in a live widget, next to the painted one in
    // PillStates.
    disabled->setEnabled(false);
    pills->addWidget(disabled);
    pills->addStretch();
    cardLayout->addLayout(pills);
    cardLayout->addWidget(new LatHairline);
    cardLayout->addWidget(new PillStates);
    v->addWidget(card);

    auto* surfaces = new QHBoxLayout;
    surfaces->setSpacing(12);
    auto* panel = latPanel(new QWidget, 14);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(16, 14, 16, 14);
    panelLayout->addWidget(
        new LatLabel("A dark panel", LatFonts::font("Geist", 13, QFont::Medium), LatTheme::panelInk));
    panelLayout->addWidget(new LatLabel("Stays dark in both appearances", LatFonts::font("Geist", 12, QFont::Normal),
                                        LatTheme::panelMuted));
    // The panel and the glass card both get stretch 1, so they share the row's width equally.
    surfaces->addWidget(panel, 1);
    auto* glass = latGlassCard(new QWidget, 18);
    auto* glassLayout = new QVBoxLayout(glass);
    glassLayout->setContentsMargins(16, 14, 16, 14);
    glassLayout->addWidget(new LatLabel("A glass card", LatFonts::font("Geist", 13, QFont::Medium), LatTheme::ink));
    glassLayout->addWidget(
        new LatLabel("The same as a card", LatFonts::font("Geist", 12, QFont::Normal), LatTheme::muted));
    surfaces->addWidget(glass, 1);
    v->addLayout(surfaces);

    v->addWidget(new Swatches);
    // Two columns: the longest names need more than a quarter of the board.
    v->addWidget(symbolGrid(13, LatTheme::muted, 2));
    return window;
}

// Nearest-neighbour enlargement, so single pixels can be judged.
QImage zoom(const QImage& image, int factor)
{
    // Works on a copy whose device pixel ratio is reset to 1, so the size and scaling count real
    // pixels rather than logical ones. With FastTransformation each source pixel becomes a solid
    // factor × factor block; a 36 px wide image at factor 8 becomes 288 px wide.
    QImage plain = image;
    plain.setDevicePixelRatio(1);
    return plain.scaled(plain.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

TEST(KitGallery, EveryPieceInBothAppearances)
{
    // One Appearance object serves both passes. set() switches it before each board is built, so
    // every token resolves for that pass.
    kit::Appearance appearance(false);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        appearance.set(dark);
        auto window = board();
        // The width is fixed first, so adjustSize() finds the height the layout needs at 720 px.
        window->setFixedWidth(720);
        window->adjustSize();
        const QString name = dark ? "kit-dark" : "kit-light";
        for (const int scale : {1, 2}) {
            const QImage image = kit::render(*window, scale);
            // A floor on the picture's height, which fails if the board's layout collapsed instead
            // of stacking every section.
            EXPECT_GT(image.height(), 600);
            kit::saveArtifact(image, QStringLiteral("%1@%2x.png").arg(name).arg(scale));
        }
        // The layout check runs on the same window that was just rendered and saved.
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(*window));

        // A separate sheet shows the symbols larger (20 points, ink, three columns), saved at 2×
        // only and checked for cut or overlapping pieces in the same way.
        QWidget sheet;
        latWindowBackground(&sheet);
        auto* layout = new QVBoxLayout(&sheet);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(symbolGrid(20, LatTheme::ink, 3));
        sheet.adjustSize();
        kit::saveArtifact(kit::render(sheet, 2), QStringLiteral("symbols-%1@2x.png").arg(dark ? "dark" : "light"));
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(sheet));
    }
}

TEST(KitGallery, StatusItemAtOneAndTwoTimes)
{
    // A variant has no workspace number or a number (3 or 12), with or without a badge. The five
    // variants below cover each pairing used in the strip.
    struct Variant
    {
        const char* name;
        std::optional<int> workspace;
        bool badge;
    };
    const Variant variants[] = {
        {"plain", std::nullopt, false}, {"badge", std::nullopt, true}, {"ws3", 3, false},
        {"ws3-badge", 3, true},         {"ws12-badge", 12, true},
    };
    // One strip of all variants, black on light and tinted on a dark tray, enlarged.
    QImage strip(8 * 2 * 50 * 5, 8 * 2 * 18 * 2 + 16, QImage::Format_ARGB32_Premultiplied);
    // The strip is 4000 × 592 px. Each half is 296 px tall, enough for an 18-high image rendered
    // at 2× and zoomed 8× (288 px) placed 8 px down. The upper half keeps this light fill.
    strip.fill(QColor(0xEC, 0xEA, 0xE6));
    QPainter sp(&strip);
    sp.fillRect(QRect(0, strip.height() / 2, strip.width(), strip.height() / 2), QColor(0x1E, 0x1E, 0x1E));
    // x is where the next variant's zoomed pair goes; it starts with an 8 px margin.
    int x = 8;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        // One image per variant is rendered at both scales. The saved 1× and 2× files are the
        // black rendering.
        const LatMenuBarImage img = LatMenuBarIcon::image(v.workspace, v.badge);
        for (const int scale : {1, 2}) {
            const QImage black = img.render(scale);
            kit::saveArtifact(black, QStringLiteral("statusitem-%1@%2x.png").arg(v.name).arg(scale));
            // The number's last glyph ends inside the picture, on a light tray and tinted on a
            // dark one: the image grows with the number and keeps a clear last column.
            if (v.workspace) {
                // The tinted check goes through a pixmap sized to the image's width truncated to
                // whole points and 18 high, at this scale's pixel ratio.
                const QImage tinted = img.tinted(QColor(0xF5, 0xF4, 0xF2))
                                          .pixmap(QSize(int(img.size().width()), 18), qreal(scale))
                                          .toImage();
                for (const QImage& picture : {black, tinted}) {
                    // The expected width is the logical width times the scale, rounded up; a
                    // 30-point image must be 60 px at 2×.
                    EXPECT_EQ(picture.width(), int(std::ceil(img.size().width() * scale)));
                    // Counts the rows whose rightmost pixel has any alpha. Zero means no glyph
                    // reaches the last column.
                    int inked = 0;
                    for (int y = 0; y < picture.height(); ++y)
                        inked += picture.pixelColor(picture.width() - 1, y).alpha() > 0;
                    EXPECT_EQ(inked, 0) << "rows with ink in the last column at " << scale << "x";
                }
            }
        }
        // The 2× rendering is zoomed 8×, so the strip shows each device pixel as an 8 × 8 block.
        const QImage big = zoom(img.render(2), 8);
        const QImage tinted
            = zoom(img.tinted(QColor(0xF5, 0xF4, 0xF2)).pixmap(QSize(int(img.size().width()), 18), 2.0).toImage(), 8);
        // The black picture goes 8 px into the light upper half. The tinted one goes at the same
        // x, 8 px into the dark lower half.
        sp.drawImage(x, 8, big);
        sp.drawImage(x, strip.height() / 2 + 8, tinted);
        // Each variant moves x by the zoomed width plus a 40 px gap.
        x += big.width() + 40;
    }
    // Painting is ended before the strip is copied, so the copy holds everything drawn.
    sp.end();
    // Crops to x, dropping the unused width on the right of the 4000 px strip.
    kit::saveArtifact(strip.copy(0, 0, x, strip.height()), "statusitem-zoom.png");
}
