// The About content on the settings page and in the About window, over the real updater on
// the fake update framework, the fake workspace and the real window router.
#include "Brand/LatLogoMark.h"
#include "Core/App/LatApp.h"
#include "Core/App/LatWindowId.h"
#include "Core/Services/LatUpdater.h"
#include "Kit/LatHairline.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatWindowRouter.h"
#include "Platform/fake/FakeInfoList.h"
#include "Platform/fake/FakeUpdateFramework.h"
#include "Platform/fake/FakeWorkspace.h"
#include "Platform/fake/LatScopedFake.h"
#include "SettingsWindow/AboutPage.h"
#include "SettingsWindow/AboutWindow.h"
#include "SettingsWindow/LatAboutContent.h"
#include "SettingsWindow/SettingsColors.h"
#include "SettingsWindow/SettingsPage.h"
#include "support/LatAccessibleEvents.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace {

QRect geometryIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// The updater's world: a feed (so the updater starts) on the fake framework, whose first
// controller can't check yet, and a workspace that records what it was asked to open.
struct AboutFixture
{
    AboutFixture()
    {
        framework->canCheckOnStart = false;
        LatWindowRouter::shared().registerWindow({LatWindowId::feedback, [] { return new QWidget; }});
        LatWindowRouter::shared().registerWindow(latAboutWindow());
    }

    FakeUpdaterController& controller()
    {
        LatUpdater::shared(); // the controller is made with the shared updater
        return *framework->controller;
    }

    LatScopedFake<LatInfoListService, FakeInfoList> info{
        QJsonObject{{LatInfoListService::feedUrlKey, "https://lattimo.example/feed.json"}}};
    LatScopedFake<LatUpdateFrameworkService, FakeUpdateFramework> framework;
    LatScopedFake<LatWorkspaceService, FakeWorkspace> workspace;
};

// The page alone, shown at the size the settings window's page area has.
struct AboutPage
{
    explicit AboutPage(QSize size = {556, 540}) : page(latAboutPage())
    {
        page->resize(size);
        page->show();
        content = page->findChild<LatAboutContent*>();
        card = page->findChild<QWidget*>(QStringLiteral("aboutCard"));
        // Settled: the page fills the room beside the scroll bar, or all of it without one.
        QScrollArea* area = static_cast<SettingsPage*>(page.get())->scrollArea();
        EXPECT_TRUE(QTest::qWaitFor([area] { return area->widget()->width() == area->viewport()->width(); }));
    }
    bool scrolls() const
    {
        return static_cast<SettingsPage*>(page.get())->scrollArea()->verticalScrollBar()->isVisible();
    }
    std::unique_ptr<QWidget> page;
    LatAboutContent* content = nullptr;
    QWidget* card = nullptr;
};

LatAboutContent* openAboutWindow()
{
    auto* view = qobject_cast<LatAboutWindowView*>(LatWindowRouter::shared().open(LatWindowId::about));
    return view ? view->content() : nullptr;
}

// What the content says, top to bottom.
QStringList texts(const LatAboutContent& c)
{
    return {c.title()->text(),          c.versionLine()->text(),   c.tagLine()->text(),   c.updateButton()->text(),
            c.feedbackButton()->text(), c.websiteButton()->text(), c.makerLink()->text(), c.creditLine()->text()};
}

// The widgets Tab stops at in `window`, once round, starting with the first in the focus chain.
QList<QWidget*> tabStops(QWidget* window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QList<QWidget*> stops;
    for (int i = 0; i < 20; ++i) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from ? from : window, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || stops.contains(now))
            break;
        stops << now;
    }
    for (QWidget* w = window->nextInFocusChain(); w != window && !stops.isEmpty(); w = w->nextInFocusChain()) {
        if (const qsizetype at = stops.indexOf(w); at >= 0) {
            std::rotate(stops.begin(), stops.begin() + at, stops.end());
            break;
        }
    }
    return stops;
}

} // namespace

TEST(AboutContent, WindowAndPageShowTheSameTexts)
{
    AboutFixture world;
    AboutPage page;
    LatAboutContent* window = openAboutWindow();
    ASSERT_NE(page.content, nullptr);
    ASSERT_NE(window, nullptr);

    const QStringList expected = {"Lattimo",
                                  "Version " + LatApp::version(),
                                  "Your windows, neatly in a row.",
                                  "Check for Updates…",
                                  "Send feedback",
                                  LatApp::domain(),
                                  LatApp::madeBy(),
                                  LatApp::engineCredit()};
    EXPECT_EQ(texts(*page.content), expected);
    EXPECT_EQ(texts(*window), expected);
    EXPECT_FALSE(LatApp::version().isEmpty());
    EXPECT_TRUE(LatApp::madeBy().startsWith("Made by "));
    EXPECT_TRUE(LatApp::engineCredit().startsWith("Window engine based on Paneru (MIT), "));
    EXPECT_EQ(page.content->makerLink()->toolTip(), LatApp::makerUrl().toString());

    // The window: titled, fixed, on the window background, the content 36/36/36/28 inside.
    QWidget* w = window->window();
    EXPECT_EQ(w->windowTitle(), "About Lattimo");
    EXPECT_EQ(w->size(), QSize(500, 400));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(geometryIn(window, w), QRect(36, 36, 500 - 72, 400 - 36 - 28));

    // The page: the About header above the card.
    auto* frame = qobject_cast<SettingsPage*>(page.page.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->section(), SettingsSection::about);
    EXPECT_EQ(frame->header()->titleText()->text(), "About");
    EXPECT_EQ(frame->header()->subtitleText()->text(), "Version and credits.");
}

TEST(AboutContent, UpdateButtonFollowsTheUpdaterInBothPlacesAtOnce)
{
    AboutFixture world;
    FakeUpdaterController& controller = world.controller();
    AboutPage page;
    LatAboutContent* window = openAboutWindow();
    LatPillButton* buttons[] = {page.content->updateButton(), window->updateButton()};

    struct Step
    {
        bool canCheck;
        int checksAfterClicks; // after one click on each button
    };
    const Step steps[] = {{false, 0}, {true, 2}, {false, 2}, {true, 4}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.canCheck);
        controller.setCanCheck(step.canCheck);
        for (LatPillButton* b : buttons) {
            EXPECT_EQ(b->isEnabled(), step.canCheck);
            EXPECT_EQ(b->drawState().enabled, step.canCheck);
            const QAccessible::State state = QAccessible::queryAccessibleInterface(b)->state();
            EXPECT_EQ(bool(state.disabled), !step.canCheck);
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        }
        EXPECT_EQ(controller.checkRequests, step.checksAfterClicks);
    }

    // A page made while a check can start shows the button active from the start.
    AboutPage later;
    EXPECT_TRUE(later.content->updateButton()->isEnabled());
}

TEST(AboutContent, ActionsOpenTheFeedbackWindowAndTheirAddresses)
{
    AboutFixture world;
    AboutPage page;
    LatAboutContent* window = openAboutWindow();
    auto& router = LatWindowRouter::shared();

    enum class How { click, space, enter };
    struct Case
    {
        const char* where;
        LatAboutContent* content;
        How how;
    };
    const Case cases[] = {
        {"page, clicked", page.content, How::click},
        {"window, Space", window, How::space},
        {"window, Return", window, How::enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto press = [&](QAbstractButton* b) {
            switch (c.how) {
            case How::click: QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); break;
            case How::space: QTest::keyClick(b, Qt::Key_Space); break;
            case How::enter: QTest::keyClick(b, Qt::Key_Return); break;
            }
        };
        if (QWidget* feedback = router.window(LatWindowId::feedback))
            feedback->hide();
        QSignalSpy opened(&router, &LatWindowRouter::windowOpened);
        world.workspace->opened.clear();

        press(c.content->feedbackButton());
        EXPECT_EQ(opened.count(), 1);
        ASSERT_FALSE(opened.isEmpty());
        EXPECT_EQ(opened.first().first().toString(), LatWindowId::feedback);
        ASSERT_NE(router.window(LatWindowId::feedback), nullptr);
        EXPECT_TRUE(router.window(LatWindowId::feedback)->isVisible());

        press(c.content->websiteButton());
        press(c.content->makerLink());
        EXPECT_EQ(world.workspace->opened, (QList<QUrl>{LatApp::websiteUrl(), LatApp::makerUrl()}));
    }
    // Nothing but the feedback window was opened through the router; no update check either.
    EXPECT_EQ(world.controller().checkRequests, 0);
}

TEST(AboutContent, OnlyTheVersionAndCreditLinesCanBeSelectedAndCopied)
{
    AboutFixture world;
    LatAboutContent* content = openAboutWindow();
    QList<QWidget*> selectable;
    for (QWidget* w : content->findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(w);
        if (label && (label->textInteractionFlags() & Qt::TextSelectableByMouse))
            selectable << w;
    }
    EXPECT_EQ(selectable, (QList<QWidget*>{content->versionLine(), content->creditLine()}));

    for (LatSelectableText* line : {content->versionLine(), content->creditLine()}) {
        SCOPED_TRACE(line->text().toStdString());
        EXPECT_TRUE(line->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        EXPECT_EQ(line->textFormat(), Qt::PlainText);
        // By keyboard: select everything and copy it.
        QApplication::clipboard()->clear();
        line->setFocus(Qt::TabFocusReason);
        QTest::keySequence(line, QKeySequence::SelectAll);
        EXPECT_EQ(line->selectedText(), line->text());
        QTest::keySequence(line, QKeySequence::Copy);
        EXPECT_EQ(QApplication::clipboard()->text(), line->text());
        // By mouse: a double click selects a word.
        line->setSelection(0, 0);
        QTest::mouseDClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
        EXPECT_TRUE(line->hasSelectedText());
    }
}

TEST(AboutContent, TabReachesEveryActionAndAScreenReaderNamesThem)
{
    AboutFixture world;
    LatAboutContent* content = openAboutWindow();
    QWidget* window = content->window();

    // Without updates the update button is out of the way; once a check can start, Tab reaches it.
    const QList<QWidget*> withoutUpdates = {content->versionLine(), content->feedbackButton(), content->websiteButton(),
                                            content->makerLink(), content->creditLine()};
    EXPECT_EQ(tabStops(window), withoutUpdates);
    world.controller().setCanCheck(true);
    QList<QWidget*> all = withoutUpdates;
    all.insert(1, content->updateButton());
    EXPECT_EQ(tabStops(window), all);

    // Each opening starts at the top, on the version line, whatever the update button can do,
    // so that Tab goes down from there; a screen reader is told so.
    for (const bool canCheck : {true, false}) {
        SCOPED_TRACE(canCheck);
        window->close();
        world.controller().setCanCheck(canCheck);
        LatAccessibleEvents events;
        openAboutWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 5000));
        EXPECT_EQ(QApplication::focusWidget(), content->versionLine());
        ASSERT_FALSE(events.focusReads().isEmpty());
        EXPECT_EQ(events.focusReads().last(), "Version " + LatApp::version());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), canCheck ? content->updateButton() : content->feedbackButton());
    }
    world.controller().setCanCheck(true);

    struct Expect
    {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    };
    const Expect expected[] = {
        {content->versionLine(), QAccessible::StaticText, "Version " + LatApp::version()},
        {content->updateButton(), QAccessible::Button, "Check for Updates…"},
        {content->feedbackButton(), QAccessible::Button, "Send feedback"},
        {content->websiteButton(), QAccessible::Button, LatApp::domain()},
        {content->makerLink(), QAccessible::Link, LatApp::madeBy()},
        {content->creditLine(), QAccessible::StaticText, LatApp::engineCredit()},
        // Read when the window opens: a screen reader reads a dialog's texts with its name.
        {content->title(), QAccessible::Heading, "Lattimo"},
        {content->tagLine(), QAccessible::StaticText, "Your windows, neatly in a row."},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name.toStdString());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(e.widget);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), e.role);
        EXPECT_EQ(a->text(QAccessible::Name), e.name);
        if (e.widget->focusPolicy() & Qt::TabFocus) {
            EXPECT_TRUE(a->state().focusable);
        }
    }
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(content->makerLink());
    EXPECT_EQ(link->text(QAccessible::Description), LatApp::makerUrl().toString());
    ASSERT_NE(link->actionInterface(), nullptr);
    world.workspace->opened.clear();
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(world.workspace->opened, QList<QUrl>{LatApp::makerUrl()});
    // The logo is decoration.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(content->logo())->state().invisible);
}

TEST(AboutContent, CreditsSitAtTheBottomWhateverHeightIsLeft)
{
    AboutFixture world;
    LatAboutContent* window = openAboutWindow();
    AboutPage page;
    AboutPage narrow({475, 460});

    struct Case
    {
        const char* where;
        LatAboutContent* content;
        QWidget* frame; // the window or the card
        int bottomInset;
        int lines; // of pills
    };
    const Case cases[] = {
        {"window", window, window->window(), 28, 1},
        {"page", page.content, page.card, 28, 1},
        {"narrow page", narrow.content, narrow.card, 28, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        QWidget* f = c.frame;
        const QRect credit = geometryIn(c.content->creditLine(), f);
        const QRect maker = geometryIn(c.content->makerLink(), f);
        const QRect hairline = geometryIn(c.content->hairline(), f);
        const QRect buttons = geometryIn(c.content->updateButton(), f);
        EXPECT_EQ(credit.bottom() + 1, f->height() - c.bottomInset);
        EXPECT_EQ(maker.bottom() + 1 + 4, credit.top());
        EXPECT_EQ(hairline.bottom() + 1 + 14, maker.top());
        EXPECT_GE(hairline.top() - (buttons.bottom() + 1), LatAboutContent::minimumSpacer);
        // The credit line is never cut: it has the height its wrapped text needs.
        EXPECT_GE(credit.height(), c.content->creditLine()->heightForWidth(credit.width()));
        // The pills keep their size and stay inside the content: side by side 8 apart, a pill
        // that doesn't fit on the next line, 8 below.
        const QRect inside = geometryIn(c.content, f);
        QRect previous;
        int lines = 1;
        for (LatPillButton* pill :
             {c.content->updateButton(), c.content->feedbackButton(), c.content->websiteButton()}) {
            SCOPED_TRACE(pill->text().toStdString());
            const QRect r = geometryIn(pill, f);
            EXPECT_EQ(r.size(), pill->sizeHint());
            EXPECT_TRUE(inside.contains(r));
            if (!previous.isNull()) {
                if (r.top() == previous.top()) {
                    EXPECT_EQ(r.left(), previous.right() + 1 + 8);
                } else {
                    ++lines;
                    EXPECT_EQ(r.left(), inside.left());
                    EXPECT_EQ(r.top(), previous.bottom() + 1 + 8);
                }
            }
            previous = r;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_LT(previous.bottom(), hairline.top());
    }
    EXPECT_GE(page.card->height(), AboutPageCard::minimumHeight);
    // At the settings window's first size the page needs no scroll bar; a narrow one scrolls.
    // (The scroll area shows or hides its bar on a later turn of the event loop.)
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page.scrolls(); }));
    EXPECT_TRUE(narrow.scrolls());
}

TEST(AboutContent, MakerLinkUnderlineFollowsTheHover)
{
    AboutFixture world;
    kit::Appearance appearance(false);
    LatMakerLink link;
    link.show();
    const QImage resting = kit::render(link);
    QHoverEvent hoverEnter(QEvent::HoverEnter, QPointF(2, 2), QPointF(2, 2), QPointF(-1, -1));
    QApplication::sendEvent(&link, &hoverEnter);
    ASSERT_TRUE(link.isHovering());
    const QImage hovered = kit::render(link);

    // Only the underline changes: from `line` to `ink`.
    int changed = 0;
    for (int y = 0; y < resting.height(); ++y)
        for (int x = 0; x < resting.width(); ++x)
            if (resting.pixel(x, y) != hovered.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(kit::sameColor(hovered.pixelColor(x, y), LatTheme::ink.resolve(), 40));
            }
    EXPECT_GT(changed, 10);
    link.hide();
    EXPECT_FALSE(link.isHovering());
}

TEST(AboutContent, Pictures)
{
    AboutFixture world;
    // On the settings window's background, as the page is seen.
    auto picture = [](QWidget& widget) {
        widget.show();
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(SettingsColors::windowBackground.resolve());
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        const QString mode = dark ? "dark" : "light";
        AboutPage page;
        kit::saveArtifact(picture(*page.page), "about-page-" + mode + ".png");
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(*page.page)) << qPrintable(mode);
        AboutPage narrow({475, 460});
        kit::saveArtifact(picture(*narrow.page), "about-page-narrow-" + mode + ".png");
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(*narrow.page)) << "narrow, " << qPrintable(mode);
        LatAboutWindowView view;
        kit::saveArtifact(picture(view), "about-window-" + mode + ".png");
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(view, {500, 400})) << qPrintable(mode);
    }
    // Where the keyboard is: on the version line, then on the maker link.
    LatAboutContent* content = openAboutWindow();
    QWidget* window = content->window();
    QApplication::setActiveWindow(window);
    for (QWidget* target :
         {static_cast<QWidget*>(content->versionLine()), static_cast<QWidget*>(content->makerLink())}) {
        for (int i = 0; i < 10 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), target);
        kit::saveArtifact(kit::render(*window), "about-window-focus-" + target->objectName() + ".png");
    }
}
