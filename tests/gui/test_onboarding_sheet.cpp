/*
 * Tests the eleven shortcut rows and the sheet that lays them out, each sheet built by SheetPanel
 * inside a panel and shown before it is measured. The rows come from
 * OnboardingShortcutReference::all(), and the sheet splits them into two columns of lines, each a
 * label with its keycaps, under a hold line of modifier caps. setModKey changes the hold line and
 * each line's spoken name on a sheet already built, and the tests compare that sheet with one
 * built fresh for the same set. Where a resize or switch comes first, the tests let the event loop
 * turn before reading geometry.
 */
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingShortcutLine.h"
#include "Onboarding/OnboardingShortcutReference.h"
#include "Onboarding/OnboardingShortcutSheet.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QAccessible>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using ModKey = LatSettings::ModKey;

// Gives each line's label in column order, to compare a column with an expected list.
QStringList labels(const QList<OnboardingShortcutLine*>& lines)
{
    QStringList out;
    for (const OnboardingShortcutLine* line : lines)
        out << line->row().label;
    return out;
}

// Gives each cap's legend in order, e.g. {"⇧", "T"} for the Tabs line.
QStringList legends(const QList<OnboardingKeycap*>& caps)
{
    QStringList out;
    for (const OnboardingKeycap* cap : caps)
        out << cap->legend();
    return out;
}

// The sheet on a dark panel with room around it, as the Style page shows it.
struct SheetPanel
{
    // Margins of 18 and 16 around the sheet, a stretch below so the sheet keeps its own height,
    // and the panel sized to `width` by its hinted height; it is shown and exposed so each test
    // reads real geometry.
    explicit SheetPanel(ModKey modKey, int width = 420)
    {
        latPanel(&panel, 18);
        auto* layout = new QVBoxLayout(&panel);
        layout->setContentsMargins(18, 16, 18, 16);
        sheet = new OnboardingShortcutSheet(modKey);
        layout->addWidget(sheet);
        layout->addStretch();
        panel.resize(width, panel.sizeHint().height());
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    QWidget panel;
    OnboardingShortcutSheet* sheet;
};

} // namespace

TEST(OnboardingShortcutReference, TheElevenRowsInOrder)
{
    using Row = OnboardingShortcutReference::Row;
    // Each row is a label and its keys in order; Workspaces has one key, 1–9 with an en dash.
    const QList<Row> expected{
        {"Focus", {"←", "→"}},
        {"Move", {"⇧", "←", "→"}},
        {"Width", {"R"}},
        {"Fill", {"F"}},
        {"Centre", {"C"}},
        {"Float", {"T"}},
        {"Tabs", {"⇧", "T"}},
        {"Stack left / right", {"[", "]"}},
        {"Pop out left / right", {"⇧", "[", "]"}},
        {"Other display", {"N"}},
        {"Workspaces", {QStringLiteral("1\u20139")}},
    };
    const QList<Row>& all = OnboardingShortcutReference::all();
    ASSERT_EQ(all.size(), expected.size());
    // Labels seen so far; a repeated label fails at the row where it occurs.
    QSet<QString> seen;
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i], expected[i]) << i;
        EXPECT_FALSE(seen.contains(all[i].label));
        seen.insert(all[i].label);
    }
}

TEST(OnboardingShortcutSheet, TwoColumnsSplitAfterFloatSharingTheWidth)
{
    SheetPanel w(ModKey::ctrlAlt);
    // Column 0 ends with Float after six lines; column 1 holds the other five.
    const QList<OnboardingShortcutLine*> left = w.sheet->lines(0);
    const QList<OnboardingShortcutLine*> right = w.sheet->lines(1);
    EXPECT_EQ(labels(left), QStringList({"Focus", "Move", "Width", "Fill", "Centre", "Float"}));
    EXPECT_EQ(labels(right),
              QStringList({"Tabs", "Stack left / right", "Pop out left / right", "Other display", "Workspaces"}));

    // Side by side, 14 apart, sharing the sheet's width, each at least as wide as its widest
    // line (the right one, with the longer labels, the wider); the right one is a line short at
    // the bottom and both start at the top.
    const QRect l = left.first()->parentWidget()->geometry();
    const QRect r = right.first()->parentWidget()->geometry();
    EXPECT_EQ(l.left(), 0);
    EXPECT_EQ(r.right(), w.sheet->width() - 1);
    // QRect::right is left + width − 1, so this counts the pixels between: a left column ending at
    // 199 and a right one starting at 214 are 14 apart.
    EXPECT_EQ(r.left() - l.right() - 1, 14);
    EXPECT_GT(r.width(), l.width());
    for (const auto& [column, rect] : {std::pair{left, l}, std::pair{right, r}}) {
        for (const OnboardingShortcutLine* line : column) {
            EXPECT_GE(rect.width(), line->sizeHint().width()) << qPrintable(line->row().label);
        }
    }
    EXPECT_EQ(left.first()->mapTo(w.sheet, QPoint()).y(), right.first()->mapTo(w.sheet, QPoint()).y());
    // The right column's last line ends higher than the left one's, as that column has one line
    // fewer.
    EXPECT_LT(right.last()->mapTo(w.sheet, QPoint(0, right.last()->height())).y(),
              left.last()->mapTo(w.sheet, QPoint(0, left.last()->height())).y());

    // Each line: the label at the left, its caps (16, for a panel, unlit) at the column's right edge.
    for (const auto& column : {left, right}) {
        for (const OnboardingShortcutLine* line : column) {
            SCOPED_TRACE(line->row().label.toStdString());
            EXPECT_EQ(legends(line->caps()), line->row().keys);
            for (const OnboardingKeycap* cap : line->caps()) {
                EXPECT_EQ(cap->keySize(), 16);
                EXPECT_TRUE(cap->isOnPanel());
                EXPECT_FALSE(cap->isLit());
            }
            // The last cap's right edge is the line's last pixel, flush with the column edge, and
            // the label shows uncut at this width.
            EXPECT_EQ(line->caps().last()->geometry().right(), line->width() - 1);
            EXPECT_EQ(line->shownLabel(), line->row().label);
        }
    }
    // The Workspaces line shows its range as one cap, not as two digits.
    EXPECT_EQ(legends(right.last()->caps()), QStringList({QStringLiteral("1\u20139")}));
}

TEST(OnboardingShortcutSheet, TheHoldLineShowsACapPerGlyphAndFollowsTheModifierSetAtOnce)
{
    const struct
    {
        ModKey modKey;
        QStringList caps;
        QString spoken;
    } cases[] = {
        {ModKey::alt, {"⌥"}, "Hold Option then"},
        {ModKey::ctrlAlt, {"⌃", "⌥"}, "Hold Control Option then"},
        {ModKey::cmdAlt, {"⌘", "⌥"}, "Hold Command Option then"},
    };
    SheetPanel w(ModKey::ctrlAlt);
    // Built for one set and switched to each, and built for each: the same line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoken.toStdString());
        // The first sheet is switched to each set in turn while a fresh one is built for it; both
        // must come out the same.
        w.sheet->setModKey(c.modKey);
        SheetPanel fresh(c.modKey);
        for (OnboardingShortcutSheet* sheet : {w.sheet, fresh.sheet}) {
            EXPECT_EQ(sheet->modKey(), c.modKey);
            const QList<OnboardingKeycap*> caps = sheet->holdCaps();
            EXPECT_EQ(legends(caps), c.caps);
            for (const OnboardingKeycap* cap : caps) {
                // Hold caps are 17, one larger than the lines' 16, and visible within their sheet.
                EXPECT_EQ(cap->keySize(), 17);
                EXPECT_TRUE(cap->isOnPanel());
                EXPECT_FALSE(cap->isLit());
                EXPECT_TRUE(cap->isVisibleTo(sheet));
            }
            // "Hold", the caps left to right, "then", 6 apart.
            QWidget* hold = sheet->holdLine();
            // The hold line's items in order: "Hold" at 0, the caps from 1, "then" last, hence
            // caps + 2 items.
            QList<QWidget*> pieces;
            for (int i = 0; i < hold->layout()->count(); ++i)
                pieces << hold->layout()->itemAt(i)->widget();
            ASSERT_EQ(pieces.size(), c.caps.size() + 2);
            for (qsizetype i = 0; i < caps.size(); ++i) {
                EXPECT_EQ(pieces[i + 1], caps[i]);
            }
            // Read as one static text with no children, so a screen reader speaks the whole
            // sentence at once.
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(hold);
            EXPECT_EQ(iface->role(), QAccessible::StaticText);
            EXPECT_EQ(iface->text(QAccessible::Name), c.spoken);
            EXPECT_EQ(iface->childCount(), 0);
        }
        // The line lays itself out again on the next turn of the event loop.
        QApplication::processEvents();
        QWidget* hold = w.sheet->holdLine();
        // Each gap between neighbouring items, by the same right-edge arithmetic as the columns,
        // must be 6 on the switched sheet.
        for (int i = 1; i < hold->layout()->count(); ++i)
            EXPECT_EQ(hold->layout()->itemAt(i)->geometry().left() - hold->layout()->itemAt(i - 1)->geometry().right()
                          - 1,
                      6);
    }
}

TEST(OnboardingShortcutSheet, ALabelTooLongForItsColumnIsCutToOneLine)
{
    SheetPanel w(ModKey::alt, 420);
    // The third line of the right column, whose label is the longest.
    OnboardingShortcutLine* popOut = w.sheet->lines(1).at(2);
    ASSERT_EQ(popOut->row().label, "Pop out left / right");
    EXPECT_EQ(popOut->shownLabel(), popOut->row().label);
    const int oneLine = popOut->height();

    // At 250 wide the column can no longer hold the label; the resize is laid out on the next turn
    // of the event loop.
    w.panel.resize(250, w.panel.height());
    QApplication::processEvents();
    EXPECT_NE(popOut->shownLabel(), popOut->row().label);
    EXPECT_TRUE(popOut->shownLabel().endsWith(QStringLiteral("…")));
    // Eliding keeps the line one line tall instead of wrapping it.
    EXPECT_EQ(popOut->height(), oneLine);
    // The caps still stand whole at the column's edge.
    EXPECT_EQ(popOut->caps().last()->geometry().right(), popOut->width() - 1);
    // The first cap is not pushed past the line's left edge either.
    EXPECT_GE(popOut->caps().first()->geometry().left(), 0);
}

TEST(OnboardingShortcutSheet, EachLineReadsAsItsLabelAndTheKeysInWords)
{
    // Each name is the label, a colon, then the modifiers and keys in words: arrows as Left Arrow
    // and Right Arrow, the range as 1 to 9.
    SheetPanel w(ModKey::ctrlAlt);
    const struct
    {
        int column, row;
        QString ctrlAlt, alt;
    } cases[] = {
        {0, 0, "Focus: Control Option Left Arrow Right Arrow", "Focus: Option Left Arrow Right Arrow"},
        {1, 0, "Tabs: Control Option Shift T", "Tabs: Option Shift T"},
        {1, 4, "Workspaces: Control Option 1 to 9", "Workspaces: Option 1 to 9"},
    };
    // The second pass switches the same sheet to Option alone, and the names must follow without
    // rebuilding it.
    for (const bool switched : {false, true}) {
        if (switched)
            w.sheet->setModKey(ModKey::alt);
        for (const auto& c : cases) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w.sheet->lines(c.column).at(c.row));
            EXPECT_EQ(iface->role(), QAccessible::StaticText);
            EXPECT_EQ(iface->text(QAccessible::Name), switched ? c.alt : c.ctrlAlt);
            EXPECT_EQ(iface->childCount(), 0);
            // Lines are read by a screen reader but never take the focus.
            EXPECT_FALSE(iface->state().focusable);
        }
    }
}

TEST(OnboardingShortcutSheetGallery, OnTheDarkPanelInBothAppearances)
{
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        // Each appearance renders Control Option at 420 wide and Option at 260, at twice scale,
        // into a picture named by the modifier set's raw value and the appearance, then checks
        // that nothing in the panel is cut or overlapping.
        for (const auto& [modKey, width] :
             {std::pair<ModKey, int>{ModKey::ctrlAlt, 420}, std::pair<ModKey, int>{ModKey::alt, 260}}) {
            SheetPanel w(modKey, width);
            kit::saveArtifact(kit::render(w.panel, 2), QStringLiteral("onboarding-controls-sheet-%1-%2@2x.png")
                                                           .arg(modKey.rawValue(), dark ? "dark" : "light"));
            EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(w.panel))
                << qPrintable(modKey.rawValue()) << " at " << width << (dark ? ", dark" : ", light");
        }
    }
}
