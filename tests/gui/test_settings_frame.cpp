/*
 * Tests the settings window's building blocks: the page and its column, groups, rows, dividers,
 * switches, toggle rows and the disabled look. It checks their geometry at narrow and wide widths,
 * the colours they paint, how a row binds to the settings store, keyboard use and what a screen
 * reader gets. SamplePage builds an untitled group and a titled group holding a plain, a badged
 * and a captioned row. Tests show it and wait until settled() reports that the column has the
 * height its width needs before measuring anything. geometryIn puts rects from different nesting
 * levels into one ancestor's coordinates so they compare directly. The last test walks the
 * accessibility trees of three real pages.
 */
#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatPillButtonStyle.h"
#include "Kit/LatSurface.h"
#include "Kit/LatSymbolView.h"
#include "Platform/fake/FakeLoginItem.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "SettingsWindow/GeneralSettingsView.h"
#include "SettingsWindow/LayoutPage.h"
#include "SettingsWindow/SettingsDisabledFade.h"
#include "SettingsWindow/SettingsDivider.h"
#include "SettingsWindow/SettingsGroup.h"
#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SettingsPageHeader.h"
#include "SettingsWindow/SettingsRow.h"
#include "SettingsWindow/SettingsSwitch.h"
#include "SettingsWindow/SettingsToggleRow.h"
#include "SettingsWindow/SetupSettingsView.h"
#include "test_kit_support.h"
#include "unit/test_setup_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Long enough to wrap: the layout test expects it to take more than two lines at the narrow
// widths, below maximumColumnWidth.
const QString longText = QStringLiteral(
    "When this is on, every window that opens joins the row at the position of the focused window, and the row "
    "slides so that the new window is fully visible; windows of apps with a rule of their own follow that rule.");

// Maps the widget's origin into the ancestor's coordinates and keeps its size, so offsets between
// pieces at different depths are plain subtractions. QWidget::mapTo needs `ancestor` to be on the
// widget's parent chain.
QRect geometryIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// A widget that fills itself with one colour, standing for any content of a block.
class Swatch : public QWidget
{
public:
    // The colour is fixed at construction; a sampled pixel then shows whether the swatch was drawn
    // and at what opacity.
    explicit Swatch(QColor color, QWidget* parent = nullptr) : QWidget(parent), m_color(color) {}

protected:
    // The painter is a temporary, so painting ends when this statement does. The whole rect is
    // filled, so any pixel inside the widget samples the colour.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// A page with the pieces the layout checks look at.
struct SamplePage
{
    // The groups are added in this order, plain first and titled second; the layout test relies on
    // the titled group sitting 22 below the plain one.
    explicit SamplePage(SettingsPage::Scrolls scrolls = SettingsPage::Scrolls::yes)
        : page(SettingsSection::general, scrolls)
    {
        plain = new SettingsGroup;
        // Title and trailing switch only, with empty caption, symbol and badge: the case that must
        // come out exactly 48 high.
        plainRow = new SettingsRow("Focus follows mouse", {}, {}, {}, new SettingsSwitch);
        plain->addWidget(plainRow);
        page.addContent(plain);

        titled = new SettingsGroup("Behaviour", longText);
        // A badge but no caption and no trailing control, so the badge's place beside the title
        // text can be measured.
        badged = new SettingsRow("Center the focused window", {}, {}, "Changed");
        // A wrapping caption, a symbol and a trailing switch: the tallest row, used for the symbol
        // frame and the caption's line count.
        captioned = new SettingsRow("Open new windows", longText, "macwindow.badge.plus", {}, new SettingsSwitch);
        titled->addRows({badged, captioned});
        page.addContent(titled);
    }

    // Defaults to 640 high; the layout test passes 1400 for non-scrolling pages so all content
    // fits, and 420 for scrolling ones so it overflows.
    void show(int width, int height = 640)
    {
        page.resize(width, height);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    // The page lays itself out at its width: the column's content fits the height it has.
    bool settled() const
    {
        // The second check is needed because before the first layout pass the column can be 0
        // wide, where the height test alone might already pass. Example: at width 640 with content
        // needing 900, this stays false until the column is at least 900 tall.
        const QWidget* column = page.column();
        return column->height() >= column->heightForWidth(column->width()) && column->width() > 0;
    }

    // The pointers below point at pieces handed to `page` and are kept only for measuring; the
    // fixture never deletes them.
    SettingsPage page;
    SettingsGroup* plain;
    SettingsRow* plainRow;
    SettingsGroup* titled;
    SettingsRow* badged;
    SettingsRow* captioned;
};

// Every text shows its whole height at the width it is given.
void expectWholeTexts(const QWidget* root)
{
    // Only labels that would be visible with `root` shown are checked, since hidden ones have no
    // layout to judge. Each failure streams the label's text so the report names it.
    for (const LatLabel* text : root->findChildren<LatLabel*>()) {
        if (text->isVisibleTo(root)) {
            EXPECT_GE(text->height(), text->heightForWidth(text->width())) << qPrintable(text->text());
        }
    }
}

} // namespace

// Four runs cover narrow and wide widths in both scrolling modes. Each builds a fresh SamplePage
// so no layout state carries over between runs.
TEST(SettingsFrame, PageColumnGroupsAndRowsAtNarrowAndWideWidths)
{
    struct Case
    {
        const char* name;
        int width;
        SettingsPage::Scrolls scrolls;
    };
    const Case cases[] = {
        {"narrow, scrolling", 420, SettingsPage::Scrolls::yes},
        {"wide, scrolling", 1100, SettingsPage::Scrolls::yes},
        {"narrow, not scrolling", 420, SettingsPage::Scrolls::no},
        {"wide, not scrolling", 1100, SettingsPage::Scrolls::no},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SamplePage s(c.scrolls);
        s.show(c.width, c.scrolls == SettingsPage::Scrolls::no ? 1400 : 420);
        // Layout happens in posted events after show, so measurements wait until the column has
        // its full height.
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.settled(); }));
        const QWidget* column = s.page.column();

        // The column: at most 640 wide, at the left, padded 36 / 44, header 6 + 22 above the content.
        const QRect columnRect = geometryIn(column, &s.page);
        // The column is pinned to the page's left edge, whatever the page's width.
        EXPECT_EQ(columnRect.left(), 0);
        EXPECT_LE(columnRect.width(), SettingsPage::maximumColumnWidth);
        // Widths between the maximum and the maximum plus 30 are only bound by the upper limit.
        // Both wide cases (1100) take this exact check; neither narrow one (420) does.
        if (c.width > SettingsPage::maximumColumnWidth + 30) {
            EXPECT_EQ(columnRect.width(), SettingsPage::maximumColumnWidth);
        }
        const QRect header = geometryIn(s.page.header(), column);
        // 36 is the column's side padding and 44 its top padding, measured from the column's own
        // origin.
        EXPECT_EQ(header.topLeft(), QPoint(36, 44));
        const QRect plain = geometryIn(s.plain, column);
        EXPECT_EQ(plain.left(), 36);
        // QRect::right() is left + width - 1, hence the extra -1. For a 640-wide column the group
        // spans x 36 to 603.
        EXPECT_EQ(plain.right(), column->width() - 36 - 1);
        // bottom() + 1 is the first row below the header, then the 6 and 22 gaps. Example: header
        // bottom at 80 puts the plain group's top at 109.
        EXPECT_EQ(plain.top(), header.bottom() + 1 + 6 + 22);
        // Groups are stacked 22 apart, with no gap for a footer the plain group does not have.
        EXPECT_EQ(geometryIn(s.titled, column).top(), plain.bottom() + 1 + 22);

        // Scrolling or not; either way nothing but the content is painted: the window's
        // background shows through the margins and beside the column.
        EXPECT_EQ(s.page.scrollArea() != nullptr, c.scrolls == SettingsPage::Scrolls::yes);
        // The non-scrolling page must have no QScrollArea anywhere below it, not just none
        // returned by scrollArea().
        EXPECT_EQ(s.page.findChild<QScrollArea*>() != nullptr, c.scrolls == SettingsPage::Scrolls::yes);
        // The sample points lie in the left padding, in the top padding, and 30 in from the right
        // edge. That last point is beside the 640 column at 1100 wide and inside the right padding
        // (x 384 to 419) at 420 wide. All must be fully transparent.
        const QImage image = kit::render(s.page);
        for (const QPoint p : {QPoint(10, 10), QPoint(20, 300), QPoint(c.width - 30, 100)})
            EXPECT_EQ(image.pixelColor(p).alpha(), 0) << p.x() << "," << p.y();

        // A group without title starts with its card, one without footer ends with it.
        EXPECT_EQ(s.plain->card()->geometry(), s.plain->rect());
        // A titled group: title 2 in, card 9 below it; footer 9 below the card, 2 in, last.
        const QRect title = geometryIn(s.titled->titleLabel(), s.titled);
        // geometry() is in the parent's coordinates, so it compares directly with the label rects
        // mapped into the titled group.
        const QRect card = s.titled->card()->geometry();
        const QRect footer = geometryIn(s.titled->footerText(), s.titled);
        EXPECT_EQ(title.topLeft(), QPoint(2, 0));
        // Example: a title whose bottom row is 17 puts the card's top at 27.
        EXPECT_EQ(card.top(), title.bottom() + 1 + 9);
        EXPECT_EQ(card.width(), s.titled->width());
        EXPECT_EQ(footer.top(), card.bottom() + 1 + 9);
        EXPECT_EQ(footer.left(), 2);
        // The footer is inset 2 on each side, so it is 4 narrower than the group.
        EXPECT_EQ(footer.width(), s.titled->width() - 4);
        // The footer's bottom is the group's last pixel row: nothing is laid out below it.
        EXPECT_EQ(footer.bottom(), s.titled->height() - 1);

        // A row without caption or symbol: 48 high, its title at the card's inner padding.
        EXPECT_EQ(s.plainRow->height(), 48);
        // 16 is the card's inner padding, measured from the card and not from the row.
        EXPECT_EQ(geometryIn(s.plainRow->titleText(), s.plain->card()).left(), 16);
        // The row fills the card less 16 of padding on each side.
        EXPECT_EQ(s.plainRow->width(), s.plain->card()->width() - 32);
        // The trailing control at the right end, centred.
        const QRect trailing = s.plainRow->trailing()->geometry();
        // The trailing control ends on the row's last pixel column.
        EXPECT_EQ(trailing.right(), s.plainRow->width() - 1);
        // Centred within a pixel: for a 48-high row the control's centre y must be 23, 24 or 25,
        // since QRect::center rounds.
        EXPECT_NEAR(trailing.center().y(), s.plainRow->height() / 2, 1);
        // The badge 7 beside the title text, 16 high.
        const QRect badge = geometryIn(s.badged->badgeView(), s.badged);
        const QRect badgedTitle = geometryIn(s.badged->titleText(), s.badged);
        // The title takes only its natural width, so the badge follows the text instead of being
        // pushed to the row's far end.
        EXPECT_EQ(badgedTitle.width(), s.badged->titleText()->sizeHint().width());
        // Example: title text ending at x 150 puts the badge's left edge at 158.
        EXPECT_EQ(badge.left(), badgedTitle.right() + 1 + 7);
        EXPECT_EQ(badge.height(), 16);
        // The symbol in its 20-wide frame first, the title 12 after it.
        const QRect symbol = geometryIn(s.captioned->symbolView(), s.captioned);
        EXPECT_EQ(symbol.left(), 0);
        // The symbol's frame is 20 wide whatever the symbol's own width, so titles of rows with
        // different symbols line up.
        EXPECT_EQ(symbol.width(), 20);
        // Frame width plus a 12 gap: the title starts at x 32 inside the row.
        EXPECT_EQ(geometryIn(s.captioned->titleText(), s.captioned).left(), 20 + 12);

        // Long texts wrap and are shown whole; at the narrow width they take several lines.
        expectWholeTexts(column);
        // The caption's line height, used to tell a wrapped text from a one- or two-line one.
        const int line = QFontMetrics(s.captioned->captionText()->font()).height();
        // Only the narrow cases must wrap onto three or more lines; in a 640 column the text may
        // need fewer.
        if (c.width < SettingsPage::maximumColumnWidth) {
            EXPECT_GT(s.captioned->captionText()->height(), 2 * line);
            EXPECT_GT(s.titled->footerText()->height(), 2 * line);
        }
        // The row's minimum height: 11 of top padding, the title, a 3 gap, the caption, and 11 of
        // bottom padding.
        EXPECT_GE(s.captioned->height(),
                  11 + s.captioned->titleText()->height() + 3 + s.captioned->captionText()->height() + 11);

        // Everything fits the column, whose height is what the page scrolls.
        EXPECT_GE(column->height(), geometryIn(s.titled, column).bottom() + 1 + 36);
        if (QScrollArea* scroll = s.page.scrollArea()) {
            // The scrolled widget is as tall as the larger of the viewport and the content. Short
            // content still fills the viewport; tall content sets the scroll range. Example:
            // viewport 420 and content 900 give 900.
            EXPECT_EQ(scroll->widget()->height(),
                      std::max(scroll->viewport()->height(), column->heightForWidth(column->width())));
            // A narrow column at 420 high has more content than viewport, so the scroll bar must
            // have a range.
            if (c.width < SettingsPage::maximumColumnWidth) {
                EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
            }
        }
    }
}

// Texts changed after the page is laid out must grow and shrink the row, the group and the
// scrolled canvas without any explicit relayout call. The waits are needed because Qt applies
// layout changes from posted events.
TEST(SettingsFrame, TextsChangedOnAShownPageResizeRowsGroupsAndTheScrolledHeight)
{
    SamplePage s;
    s.show(460, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.settled(); }));
    // The page scrolls by default, so scrollArea() is not null here.
    QWidget* canvas = s.page.scrollArea()->widget();
    const int groupBefore = s.plain->height();
    const int canvasBefore = canvas->height();

    // A two-paragraph footer, a caption and a badge are added together; only the resulting sizes
    // are checked.
    s.plain->setFooter(longText + " " + longText);
    s.plainRow->setCaption(longText);
    s.plainRow->setBadge("New");
    // The group grows first; the canvas follows once its own layout runs, so the two waits are
    // separate. Growth of 60 is more than a single added line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.plain->height() > groupBefore + 60; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->height() >= canvasBefore + 60 && s.settled(); }));
    expectWholeTexts(s.page.column());
    // The content now overflows the 400-high viewport, so the canvas is exactly the content's
    // height.
    EXPECT_EQ(canvas->height(), s.page.column()->heightForWidth(s.page.column()->width()));
    EXPECT_TRUE(s.plainRow->badgeView()->isVisible());

    // Removing them gives the room back; a group without footer ends with its card again.
    s.plain->setFooter({});
    s.plainRow->setCaption({});
    s.plainRow->setBadge({});
    // 48 is the plain row's height again. The canvas gets a 20-pixel tolerance over its first
    // height rather than an exact match.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.plainRow->height() == 48 && canvas->height() < canvasBefore + 20; }));
    // With the footer gone, the card again fills the whole group.
    EXPECT_EQ(s.plain->card()->geometry(), s.plain->rect());
    EXPECT_FALSE(s.plainRow->badgeView()->isVisible());
}

// Rows passed together to addRows get dividers between neighbours. The row added alone with
// addWidget gets none, hence two dividers for four rows.
TEST(SettingsFrame, DividersRunEdgeToEdgeBetweenNeighbouringRows)
{
    // Fixes the light appearance, which the literal colours below are written for.
    kit::Appearance appearance(false);
    SettingsGroup group;
    QList<QWidget*> rows;
    for (const char* title : {"One", "Two", "Three"})
        rows << new SettingsRow(title);
    group.addRows(rows);
    group.addWidget(new SettingsRow("Four"));
    // The group is sized from its own heightForWidth, so it is laid out without any page around
    // it.
    group.resize(400, group.heightForWidth(400));
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));

    const QList<SettingsDivider*> dividers = group.card()->findChildren<SettingsDivider*>();
    ASSERT_EQ(dividers.size(), 2); // between neighbours only; the fourth row came without one
    for (SettingsDivider* divider : dividers) {
        // Each divider spans the card's full width from x 0, unlike the rows, which are inset by
        // the card's padding.
        EXPECT_EQ(divider->geometry().left(), 0);
        EXPECT_EQ(divider->width(), group.card()->width());
        EXPECT_EQ(divider->height(), 1);
    }
    // The divider sits on the row just below the first row, and the second row starts on the row
    // just below the divider: no gaps on either side.
    EXPECT_EQ(dividers[0]->y(), rows[0]->geometry().bottom() + 1);
    EXPECT_EQ(rows[1]->y(), dividers[0]->y() + 1);

    // Painted in lineSoft over the card through the rows' padding (inside the 1-pixel border).
    const QImage image = kit::render(group);
    const QColor raised(0xFB, 0xFA, 0xF8);
    QColor lineSoft(0x14, 0x14, 0x13);
    lineSoft.setAlphaF(0.07f);
    EXPECT_TRUE(kit::sameColor(kit::at(image, 4, dividers[0]->y()), kit::over(lineSoft, raised)));
    // Three pixels below the divider is the second row's padding, plain card colour with no line.
    EXPECT_TRUE(kit::sameColor(kit::at(image, 4, dividers[0]->y() + 3), raised));
}

// Four cases cover both states in both appearances. An invalid track colour means only the knob's
// contrast with the track is checked.
TEST(SettingsFrame, SwitchDrawsItsStateInBothAppearances)
{
    kit::Appearance appearance(false);
    struct Case
    {
        bool dark;
        bool on;
        QColor knob;
        QColor track; // invalid: not checked here (the pale track under its border)
    };
    // On: the light knob on the accent track (the window's tint), in both appearances.
    const Case cases[] = {
        {false, false, QColor(0x66, 0x63, 0x5E), {}}, // muted
        {false, true, QColor(0xF5, 0xF4, 0xF2), QColor(0xA4, 0x3A, 0x0A)},
        {true, false, QColor(0xA2, 0x9E, 0x97), {}},
        {true, true, QColor(0xF5, 0xF4, 0xF2), QColor(0xE0, 0x7A, 0x4A)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dark ? "dark" : "light") + (c.on ? ", on" : ", off"));
        appearance.set(c.dark);
        SettingsSwitch toggle;
        toggle.setChecked(c.on);
        // The test expects the knob already at its end right after setChecked, before any event
        // loop has run.
        EXPECT_EQ(toggle.knobPosition(), c.on ? 1.0 : 0.0);
        const QImage image = kit::render(toggle);
        // A 32 × 18 track with 2 pixels of room on every side gives 36 × 22.
        ASSERT_EQ(image.size(), QSize(36, 22));
        // The knob (14 across) sits at the end of the 32 × 18 track that the state says.
        const qreal knobX = c.on ? 2 + 32 - 2 - 7 : 2 + 2 + 7;
        EXPECT_TRUE(kit::sameColor(kit::at(image, knobX, 11), c.knob));
        // The track is sampled near the end away from the knob: x 7 when on, x 29 when off.
        const QColor track = kit::at(image, c.on ? 2 + 5 : 2 + 32 - 5, 11);
        // The two colours must differ by more than sameColor's tolerance of 40.
        EXPECT_FALSE(kit::sameColor(track, c.knob, 40)) << "the knob stands out from the track";
        if (c.track.isValid()) {
            EXPECT_TRUE(kit::sameColor(track, c.track));
        }
    }
}

// Without reduced motion the knob moves over time, so the first click needs a wait. With it on,
// the knob must be at 0 the moment the second click returns.
TEST(SettingsFrame, SwitchKnobFollowsTheStateAndLandsAtOnceWithReduceMotion)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    QWidget window;
    auto* toggle = new SettingsSwitch(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggle->knobPosition() == 1.0; }));

    reduceMotion->setOn(true);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(toggle->knobPosition(), 0.0);
}

// A bound toggle row must mirror store changes made elsewhere without writing, signalling or
// touching the file, and must write exactly once for each click, Space or Return.
TEST(SettingsFrame, ToggleRowFollowsTheStoreWithoutWritingAndWritesUserToggles)
{
    LatSettingsStore& store = LatSettingsStore::shared();
    // Precondition: the setting starts true, so the switch must start checked.
    store.update([](LatSettings& s) { s.swipeEnabled = true; });
    const QString file = LatPaths::settingsFile();

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* row = new SettingsToggleRow("Swipe between windows", "Three fingers.");
    layout->addWidget(row);
    // What the store wrote at each change, looked at before the row hears of the change.
    QByteArray bytesAtChange;
    QDateTime mtimeAtChange;
    QObject probe;
    // Runs at each settingsChanged and records the file's bytes and modification time right then.
    // A later write set off by the row's reaction would then show as a difference. The connection
    // is tied to `probe` and ends with it.
    QObject::connect(&store, &LatSettingsStore::settingsChanged, &probe, [&] {
        LatSettingsStore::flushWrites(); // the files are written in the background
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytesAtChange = f.readAll();
        mtimeAtChange = QFileInfo(file).lastModified();
    });

    int writes = 0;
    // The setter is wrapped so `writes` counts every call the row makes through its binding.
    auto binding = store.binding(&LatSettings::swipeEnabled);
    row->bind(LatSettingsBinding<bool>([binding] { return binding.get(); },
                                       [binding, &writes](const bool& on) {
                                           ++writes;
                                           binding.set(on);
                                       }));
    QSignalSpy byUser(row, &SettingsToggleRow::toggledByUser);
    SettingsSwitch* toggle = row->toggle();
    // Even QAbstractButton::toggled must stay silent for store-driven changes, not only the row's
    // own signal.
    QSignalSpy toggled(toggle, &QAbstractButton::toggled);
    EXPECT_TRUE(toggle->isChecked());

    // Changes made elsewhere: the switch follows, emits nothing, and the file stays as the
    // store wrote it.
    store.update([](LatSettings& s) { s.swipeEnabled = false; });
    EXPECT_FALSE(toggle->isChecked());
    // A change to another field must leave the switch off and cause no write through the row.
    store.update([](LatSettings& s) { s.autoCenter = !s.autoCenter; });
    EXPECT_FALSE(toggle->isChecked());
    // Lets any queued reaction to the two updates run before the file is compared.
    QCoreApplication::processEvents();
    {
        LatSettingsStore::flushWrites(); // the files are written in the background
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytesAtChange);
        EXPECT_EQ(QFileInfo(file).lastModified(), mtimeAtChange);
    }
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(byUser.count(), 0);
    EXPECT_EQ(toggled.count(), 0);

    // The user's toggles write: a click, and Space or Return on the switch reached by Tab.
    window.show();
    // The switch must be the window's first tab stop, so the key actions reach it through focus
    // alone.
    ASSERT_TRUE(kit::focusFirstTabStop(window));
    ASSERT_EQ(QApplication::focusWidget(), toggle);
    struct Action
    {
        const char* name;
        std::function<void()> act;
    };
    const Action actions[] = {
        {"click", [&] { QTest::mouseClick(toggle, Qt::LeftButton); }},
        {"space", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }},
        {"return", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        // `before` is read again for each action, so each one flips the current value: false to
        // true, back to false, then true again.
        const bool before = store.settings().swipeEnabled;
        const int spied = int(byUser.count());
        a.act();
        EXPECT_EQ(store.settings().swipeEnabled, !before);
        EXPECT_EQ(toggle->isChecked(), !before);
        ASSERT_EQ(byUser.count(), spied + 1);
        EXPECT_EQ(byUser.last().at(0).toBool(), !before);
        LatSettingsStore::flushWrites(); // the files are written in the background
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The flushed file must hold the new value too, not just the store in memory.
        EXPECT_EQ(QJsonDocument::fromJson(f.readAll()).object().value("swipeEnabled").toBool(), !before);
    }
    // Exactly one write per user action, three in all.
    EXPECT_EQ(writes, 3);
}

// The switch must read as a checkbox named by its row's title and described by its caption; the
// page header must read as one heading.
TEST(SettingsFrame, ScreenReaderSeesTheSwitchAsANamedCheckBoxAndTheHeaderAsOneHeading)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* header = new SettingsPageHeader(SettingsSection::layout);
    auto* row = new SettingsToggleRow("Dim inactive windows", "Only the focused window stays bright.");
    layout->addWidget(header);
    layout->addWidget(row);
    window.show();

    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(row->toggle());
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->role(), QAccessible::CheckBox);
    EXPECT_EQ(toggle->text(QAccessible::Name), "Dim inactive windows");
    EXPECT_EQ(toggle->text(QAccessible::Description), "Only the focused window stays bright.");
    EXPECT_TRUE(toggle->state().checkable);
    EXPECT_TRUE(toggle->state().focusable);
    EXPECT_FALSE(toggle->state().checked);
    ASSERT_NE(toggle->actionInterface(), nullptr);
    // Toggling through the accessibility action must change both the widget and the reported
    // checked state.
    toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(row->toggle()->isChecked());
    EXPECT_TRUE(toggle->state().checked);
    // The accessible name follows later title changes, until an explicit accessible name is set,
    // which then takes over.
    row->setTitle("Dim other windows");
    EXPECT_EQ(toggle->text(QAccessible::Name), "Dim other windows");
    row->toggle()->setAccessibleName("Dimming");
    EXPECT_EQ(toggle->text(QAccessible::Name), "Dimming");

    QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(header);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->role(), QAccessible::Heading);
    EXPECT_EQ(heading->text(QAccessible::Name), "Layout");
    EXPECT_EQ(heading->text(QAccessible::Description), "How windows sit in the row.");
    // No children: the header's title and description are read as this one heading, not as
    // separate texts.
    EXPECT_EQ(heading->childCount(), 0);
}

// The disabled look must disable the widget and its children and dim them to 0.45 opacity. Nested
// use must not dim twice, repeated use must change nothing, and undoing must restore direct
// drawing. An effect set by someone else must be left alone.
TEST(SettingsFrame, DisabledLookTakesNoInputAndDrawsAtTheDisabledOpacity)
{
    const QColor white(255, 255, 255), red(200, 30, 30);
    Swatch parent(white);
    parent.resize(120, 60);
    auto* block = new Swatch(red, &parent);
    block->setGeometry(10, 10, 100, 40);
    auto* toggle = new SettingsSwitch(block);
    toggle->move(60, 10);
    auto* inner = new Swatch(red, block);
    inner->setGeometry(0, 0, 20, 20);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    // The expected pixel for red drawn at the given opacity over the white parent.
    auto dimmed = [&](qreal opacity) {
        QColor c = red;
        c.setAlphaF(float(opacity));
        return kit::over(c, white);
    };
    // Point (40,40) lies inside the block (10 to 109 by 10 to 49), left of the switch at x 70, and
    // right of the inner swatch, which covers 10 to 29.
    settingsApplyDisabledLook(block, true);
    EXPECT_FALSE(block->isEnabled());
    EXPECT_FALSE(toggle->isEnabled());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->isChecked());
    QImage image = kit::render(parent);
    EXPECT_TRUE(kit::sameColor(kit::at(image, 40, 40), dimmed(0.45)));
    // A row dimmed inside a dimmed block: Qt draws one of the two effects, so it is dimmed
    // once, like the rest of the block (not lost, not darker).
    settingsApplyDisabledLook(inner, true);
    image = kit::render(parent);
    EXPECT_TRUE(kit::sameColor(kit::at(image, 15, 15), dimmed(0.45)));
    EXPECT_TRUE(kit::sameColor(kit::at(image, 40, 40), dimmed(0.45)));

    // Applying it again changes nothing; undoing it draws the block directly again.
    settingsApplyDisabledLook(block, true);
    EXPECT_TRUE(kit::sameColor(kit::at(kit::render(parent), 40, 40), dimmed(0.45)));
    settingsApplyDisabledLook(block, false);
    settingsApplyDisabledLook(inner, false);
    EXPECT_TRUE(block->isEnabled());
    // Undoing removes the effect the disabled look installed.
    EXPECT_EQ(block->graphicsEffect(), nullptr);
    EXPECT_TRUE(kit::sameColor(kit::at(kit::render(parent), 40, 40), red));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());

    // Another piece's effect is left in place.
    auto* own = new QGraphicsOpacityEffect;
    own->setOpacity(0.9);
    block->setGraphicsEffect(own);
    settingsApplyDisabledLook(block, true);
    EXPECT_EQ(block->graphicsEffect(), own);
    EXPECT_EQ(own->opacity(), 0.9);
    EXPECT_FALSE(block->isEnabled());
}

// Renders a sample page in light and dark appearances. It has a row with a pill button, switches
// in both states, and a block in the disabled look. It checks that texts are whole and saves each
// picture at scale 2 as a test artifact.
TEST(SettingsFrame, SamplePagePictures)
{
    kit::Appearance appearance(false);
    for (const bool dark : {false, true}) {
        appearance.set(dark);
        QWidget window;
        latWindowBackground(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // Not scrolling, so the window's height from heightForWidth shows the whole page in the
        // picture.
        auto* page = new SettingsPage(SettingsSection::general, SettingsPage::Scrolls::no);
        layout->addWidget(page);

        auto* startup = new SettingsGroup("Startup");
        auto* login = new SettingsToggleRow("Start at login", {}, "power");
        login->toggle()->setChecked(true);
        auto* center = new SettingsToggleRow("Center the focused window", {}, {}, "Changed");
        startup->addRows({login, center,
                          new SettingsRow("Engine", "Running since 09:41.", "gearshape", {},
                                          new LatPillButton(LatPillButtonStyle::latSecondary, "Restart"))});
        page->addContent(startup);

        auto* focus = new SettingsGroup("Focus", longText);
        auto* follows = new SettingsToggleRow("Focus follows mouse", "The window under the pointer takes the focus.",
                                              "cursorarrow.rays");
        auto* block = new QWidget;
        auto* blockLayout = new QVBoxLayout(block);
        blockLayout->setContentsMargins(0, 0, 0, 0);
        blockLayout->setSpacing(0);
        auto* mouse = new SettingsToggleRow("Mouse follows focus", "Only while focus follows the mouse is off.");
        mouse->toggle()->setChecked(true);
        blockLayout->addWidget(mouse);
        focus->addRows({follows, block});
        // The block holds a switched-on row, so the picture shows a checked switch in the disabled
        // look.
        settingsApplyDisabledLook(block, true);
        page->addContent(focus);

        // Window height is taken from its own heightForWidth at 640, so nothing is clipped.
        window.resize(640, window.heightForWidth(640));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Waits until the column is as tall as its content needs at 640 before judging texts and
        // rendering.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->column()->height() >= page->column()->heightForWidth(640); }));
        expectWholeTexts(page);
        kit::saveArtifact(kit::render(window, 2),
                          QStringLiteral("settings-frame-sample-%1.png").arg(dark ? "dark" : "light"));
    }
}

// What a screen reader reads on the General, Layout and Mac setup pages

namespace {

// One accessible element as read: its role and its name, description and value texts.
struct Read
{
    QAccessible::Role role;
    QString name, description, value;
};

// Every element a screen reader reaches walking down from `widget`, as it reads them.
void collectReads(QAccessibleInterface* iface, QList<Read>& reads, int depth = 0)
{
    // Stops on a null interface and below depth 40, which bounds the recursion at 41 levels.
    if (!iface || depth > 40)
        return;
    // Records the parent before its children: a depth-first walk from the top down.
    reads.append({iface->role(), iface->text(QAccessible::Name), iface->text(QAccessible::Description),
                  iface->text(QAccessible::Value)});
    for (int i = 0; i < iface->childCount(); ++i)
        collectReads(iface->child(i), reads, depth + 1);
}

} // namespace

// Key and warning glyphs stay on screen but are never read out as symbols, and no element says
// the same words as its name and its description. Each page is shown in a state that shows
// its most: the approval row, canvas mode's badges and the focus ring's rows, problems with
// every kind of fix.
TEST(SettingsFrame, PagesReadWithoutGlyphsOrRepeats)
{
    // Puts each page in a state that shows as many elements as it can. The login item waits for
    // approval, the layout is in canvas mode with a border highlight, and the rig reports
    // untrusted accessibility, swipe on with three fingers, two screens, another window manager
    // and a reader entry that is on.
    LatScopedFake<LatLoginItemService, FakeLoginItem> login(LatLoginItemService::Status::requiresApproval);
    LatSettingsStore::shared().update([](LatSettings& s) {
        s.setLayoutMode(LatSettings::LayoutMode::canvas);
        s.setActiveHighlight(LatSettings::ActiveHighlight::border);
    });
    CheckerRig rig;
    rig.env.accessibilityTrusted = false;
    rig.env.swipeEnabled = true;
    rig.env.swipeFingers = 3;
    rig.env.screenFrames = {QRectF(0, 0, 1440, 900), QRectF(1440, 0, 1440, 900)};
    rig.env.windowManagers = {{"wm-tiler", "Tiler", {}}};
    rig.reader->table.insert("com.apple.WindowManager/GloballyEnabled", true);
    // Runs the checker before the setup page is built, so the page has results to show.
    rig.checker.check();

    struct Page
    {
        const char* what;
        std::function<QWidget*()> make;
    };
    // Each entry builds a new page; it is owned by the unique_ptr below and deleted at the end of
    // its run.
    const Page pages[] = {
        {"General", [] { return latGeneralPage(); }},
        {"Layout", [] { return latLayoutPage(); }},
        {"Mac setup", [&] { return new SetupSettingsView(rig.checker); }},
    };
    // Each character of this string is checked separately against every name, description and
    // value.
    const QString glyphs = QString::fromUtf8("⌃⌥⌘⇧←→↑↓⚠");
    for (const Page& p : pages) {
        SCOPED_TRACE(p.what);
        std::unique_ptr<QWidget> page(p.make());
        page->resize(695, 1400);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        QList<Read> reads;
        collectReads(QAccessible::queryAccessibleInterface(page.get()), reads);
        // More than 20 elements shows the walk reached into the page, not just its top.
        EXPECT_GT(reads.size(), 20);
        for (const Read& r : reads) {
            SCOPED_TRACE(r.name.toStdString());
            for (const QString& text : {r.name, r.description, r.value}) {
                for (const QChar glyph : glyphs)
                    EXPECT_FALSE(text.contains(glyph)) << text.toStdString();
            }
            // An empty description is never compared, since an element may have none.
            if (!r.description.isEmpty()) {
                EXPECT_NE(r.name, r.description);
            }
        }
    }
}
