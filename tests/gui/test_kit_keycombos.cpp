/*
 * Checks how shortcut lists become drawn pieces and widgets. ShortcutCombos::pieces and
 * KeyCombo::pieces produce token lists that describe() turns into text, with caps in brackets and
 * the off marker in parentheses. Each widget is then built from the same combos, and its
 * LatComboKeycap children must carry the same labels in the same order as the cap tokens. Further
 * tests cover the names read to a screen reader, the font choice for keycap labels, and pictures
 * of real actions in both appearances.
 */
#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatShortcuts.h"
#include "Kit/KeyCombo.h"
#include "Kit/LatComboKeycap.h"
#include "Kit/LatSurface.h"
#include "Kit/ShortcutCombos.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QAccessible>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A row of pieces as text: caps in brackets, everything else as drawn.
QString describe(const QList<LatKeyComboToken>& pieces)
{
    QStringList out;
    for (const LatKeyComboToken& piece : pieces) {
        switch (piece.kind) {
        // Cap and off tokens get their brackets; plus, "or" and any other kind are written as
        // their text, so the expected strings show every piece.
        case LatKeyComboToken::Kind::cap: out << "[" + piece.text + "]"; break;
        case LatKeyComboToken::Kind::off: out << "(" + piece.text + ")"; break;
        default: out << piece.text; break;
        }
    }
    return out.join(u' ');
}

// Each letter in mods turns on one modifier, whatever its place: c for ctrl, a for alt, m for cmd,
// s for shift. So "smac" sets all four and "" sets none.
LatKeyCombo combo(const QString& mods, const QString& key)
{
    LatKeyCombo c;
    c.ctrl = mods.contains(u'c');
    c.alt = mods.contains(u'a');
    c.cmd = mods.contains(u'm');
    c.shift = mods.contains(u's');
    c.key = key;
    return c;
}

// Collects the keycap labels in the order findChildren returns them. The tests compare that order
// with the order of the cap tokens.
QStringList capLabels(QWidget& widget)
{
    QStringList labels;
    for (const LatComboKeycap* cap : widget.findChildren<LatComboKeycap*>())
        labels << cap->label();
    return labels;
}

QStringList capLabels(const QList<LatKeyComboToken>& pieces)
{
    QStringList labels;
    for (const LatKeyComboToken& piece : pieces)
        if (piece.kind == LatKeyComboToken::Kind::cap)
            labels << piece.text;
    return labels;
}

} // namespace

TEST(ShortcutCombos, DrawsEachListAsItsPiecesInOrder)
{
    const struct
    {
        const char* name;
        QList<LatKeyCombo> combos;
        const char* drawn;
    } cases[] = {
        {"same modifiers: a lone cap after or", {combo("ca", "h"), combo("ca", "leftarrow")}, "[⌃] [⌥] + [H] or [←]"},
        {"other modifiers: in full", {combo("ca", "h"), combo("m", "l")}, "[⌃] [⌥] + [H] or [⌘] + [L]"},
        {"shift alone differs: in full", {combo("a", "h"), combo("as", "h")}, "[⌥] + [H] or [⌥] [⇧] + [H]"},
        {"each compared with the first",
         {combo("a", "j"), combo("m", "k"), combo("a", "downarrow")},
         "[⌥] + [J] or [⌘] + [K] or [↓]"},
        {"modifier order, shift last", {combo("smac", "h")}, "[⌃] [⌥] [⌘] [⇧] + [H]"},
        {"option and command", {combo("ma", "9")}, "[⌥] [⌘] + [9]"},
        {"a function key alone", {combo("", "f5")}, "+ [F5]"},
        {"special keys as signs", {combo("a", "return"), combo("a", "tab")}, "[⌥] + [↩] or [⇥]"},
        {"none: off", {}, "(Off)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pieces come from the list alone; no widget is involved in this half of the check.
        const QList<LatKeyComboToken> pieces = ShortcutCombos::pieces(c.combos);
        EXPECT_EQ(describe(pieces), QString::fromUtf8(c.drawn));
        // The widget is built from the same description: its caps, in order, and a KeyCombo
        // per combination shown in full.
        ShortcutCombos widget(c.combos);
        EXPECT_EQ(capLabels(widget), capLabels(pieces));
        // There is one KeyCombo per plus token. For example, "[⌃] [⌥] + [H] or [←]" has a single
        // plus, so a single KeyCombo, and the lone cap after "or" is not one. "(Off)" has no plus
        // and no KeyCombo.
        const auto plusCount = std::count_if(pieces.begin(), pieces.end(), [](const LatKeyComboToken& p) {
            return p.kind == LatKeyComboToken::Kind::plus;
        });
        EXPECT_EQ(widget.findChildren<KeyCombo*>().size(), plusCount);
    }
}

// KeyCombo takes a modifier string, a shift flag and the keys. A "…" between two keys is drawn as
// a dash between their caps and spoken as "to", as the third case shows.
TEST(KeyCombo, DrawsModifiersShiftPlusAndKeys)
{
    const struct
    {
        QString mod;
        bool shift;
        QStringList keys;
        const char* drawn;
        const char* spoken;
    } cases[] = {
        {"⌃⌥", false, {"H"}, "[⌃] [⌥] + [H]", "Control Option H"},
        {"⌘⌥", true, {"←"}, "[⌘] [⌥] [⇧] + [←]", "Command Option Shift Left Arrow"},
        {"⌥", false, {"1", "…", "9"}, "[⌥] + [1] – [9]", "Option 1 to 9"},
        {"", false, {"F5"}, "+ [F5]", "F5"},
        {"⌃", false, {"→", "↑", "↓"}, "[⌃] + [→] [↑] [↓]", "Control Right Arrow Up Arrow Down Arrow"},
        {"⌥", false, {"⌫", "§"}, "[⌥] + [⌫] [§]", "Option Delete §"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn);
        EXPECT_EQ(describe(KeyCombo::pieces(c.mod, c.shift, c.keys)), QString::fromUtf8(c.drawn));
        KeyCombo widget(c.mod, c.shift, c.keys);
        EXPECT_EQ(capLabels(widget), capLabels(KeyCombo::pieces(c.mod, c.shift, c.keys)));
        // The widget's accessible name spells out each symbol, as in "Command Option Shift Left
        // Arrow".
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.spoken));
    }
}

// The symbol set must be exactly these eight. The loop then tries them and eight other labels, so
// a label wrongly given the system font would fail the family check.
TEST(LatComboKeycap, OnlyTheEightSymbolsUseTheSystemFont)
{
    const QFont system = LatTheme::systemFont(12.5, QFont::Medium);
    EXPECT_EQ(LatComboKeycap::symbols(), (QSet<QString>{"⌃", "⌥", "⌘", "⇧", "←", "→", "↑", "↓"}));
    const QStringList others{"↩", "⇥", "⌫", "⌦", "H", "F5", "Space", "§"};
    for (const QString& label : LatComboKeycap::symbols().values() + others) {
        SCOPED_TRACE(label.toStdString());
        LatComboKeycap cap(label);
        const bool symbol = LatComboKeycap::symbols().contains(label);
        EXPECT_EQ(cap.font(), symbol ? system : LatTheme::keycapFont());
        // Besides the QFont itself, the resolved family is compared, so a missing Geist Mono fails
        // here even if the requested font matches.
        EXPECT_EQ(QFontInfo(cap.font()).family(), symbol ? QFontInfo(system).family() : QString("Geist Mono"));
        // The kit's cap box either way.
        EXPECT_GE(cap.sizeHint().width(), 24);
        EXPECT_GE(cap.sizeHint().height(), 22);
        // The box must fit the label's advance plus 14, with 1 px of slack for rounding. A label
        // 36 px wide needs a hint of at least 49.
        EXPECT_GE(cap.sizeHint().width(), QFontMetricsF(cap.font()).horizontalAdvance(label) + 14 - 1);
    }
}

// The whole row reads as one static text, joined by "or", with no children exposed and no focus
// anywhere inside it.
TEST(ShortcutCombos, OneTextForAScreenReaderAndNoFocus)
{
    ShortcutCombos row({combo("ca", "h"), combo("ca", "leftarrow"), combo("m", "l")});
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name), "Control Option H or Control Option Left Arrow or Command L");
    EXPECT_EQ(iface->childCount(), 0);
    EXPECT_FALSE(iface->state().focusable);
    EXPECT_EQ(row.focusPolicy(), Qt::NoFocus);
    for (QWidget* child : row.findChildren<QWidget*>())
        EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->metaObject()->className();

    // A new list redraws the row and renames it.
    row.setCombos({});
    EXPECT_EQ(iface->text(QAccessible::Name), "Off");
    EXPECT_TRUE(capLabels(row).isEmpty());
    EXPECT_EQ(row.sizeHint().height(), 22);
    row.setCombos({combo("", "f5")});
    EXPECT_EQ(iface->text(QAccessible::Name), "F5");
    EXPECT_EQ(capLabels(row), QStringList{"F5"});
}

TEST(ShortcutCombos, PicturesOfSomeActions)
{
    // A fresh LatSettings supplies the combos each action has without user changes.
    LatSettings settings;
    QList<QPair<QString, QList<LatKeyCombo>>> rows;
    for (const LatShortcutAction& action : LatShortcuts::actions())
        if (rows.size() < 5)
            rows.append({action.title, LatShortcuts::combos(action, settings)});
    // Three made-up rows add a two-combo custom list, a lone function key and an empty list.
    rows.append({"Custom", {combo("ca", "h"), combo("ms", "return")}});
    rows.append({"Function key", {combo("", "f5")}});
    rows.append({"Turned off", QList<LatKeyCombo>{}});

    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        QWidget sheet;
        latWindowBackground(&sheet);
        auto* grid = new QGridLayout(&sheet);
        grid->setContentsMargins(20, 16, 20, 16);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(10);
        int line = 0;
        for (const auto& [title, combos] : rows) {
            auto* label = new QLabel(title);
            grid->addWidget(label, line, 0);
            grid->addWidget(new ShortcutCombos(combos), line, 1, Qt::AlignLeft);
            ++line;
        }
        grid->addWidget(new QLabel("Go to workspace"), line, 0);
        // These two rows use KeyCombo directly, with a ModKey's symbol string and the "1 … 9"
        // range; the second also sets the shift flag.
        grid->addWidget(
            new KeyCombo(LatSettings::ModKey(LatSettings::ModKey::ctrlAlt).symbol(), false, {"1", "…", "9"}), line, 1,
            Qt::AlignLeft);
        ++line;
        grid->addWidget(new QLabel("Move to workspace"), line, 0);
        grid->addWidget(new KeyCombo(LatSettings::ModKey(LatSettings::ModKey::cmdAlt).symbol(), true, {"1", "…", "9"}),
                        line, 1, Qt::AlignLeft);
        // Column 2 takes all spare width, so the title and combo columns stay at their natural
        // widths.
        grid->setColumnStretch(2, 1);
        // The sheet is sized to its hint but at least 460 px wide before it is rendered and
        // checked.
        sheet.resize(sheet.sizeHint().expandedTo(QSize(460, 0)));
        kit::saveArtifact(kit::render(sheet, 2),
                          QStringLiteral("kit-keycombos-%1@2x.png").arg(dark ? "dark" : "light"));
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(sheet)) << (dark ? "dark" : "light");
    }
}
