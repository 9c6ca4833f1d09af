// The status item: its picture and tooltip, its ink on the tray's panel and its proportions in a
// tray slot, its first appearance, and a desktop without a tray.
#include "Core/App/LatOnboarding.h"
#include "Core/App/LatWindowId.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Services/LatUpdater.h"
#include "Kit/LatWindowRouter.h"
#include "MenuBar/LatMenuBar.h"
#include "MenuBar/LatMenuContent.h"
#include "Platform/fake/FakeSystemAppearance.h"
#include "Platform/fake/FakeSystemTray.h"
#include "Platform/fake/FakeUpdateFramework.h"
#include "Platform/fake/LatScopedFake.h"
#include "support/FakeMenuSources.h"
#include "support/LatProcess.h"

#include "support/LatPixels.h"
#include <QAbstractEventDispatcher>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void registerWindows()
{
    auto& router = LatWindowRouter::shared();
    for (const QString& id :
         {LatWindowId::settings, LatWindowId::onboarding, LatWindowId::about, LatWindowId::feedback})
        router.registerWindow({id, [] { return new QWidget; }});
}

struct Bar
{
    explicit Bar(bool trayThere = true) : trays(trayThere), bar(engine, updates, setup, *trays) {}

    LatScopedFake<LatSystemTrayService, FakeSystemTray> trays;
    LatScopedFake<LatSystemAppearanceService, FakeSystemAppearance> desktop;
    LatScopedFake<LatUpdateFrameworkService, FakeUpdateFramework> framework;
    LatUpdater updates;
    FakeMenuEngine engine;
    FakeMenuSetup setup;
    LatMenuBar bar;

    QImage icon() const { return bar.tray().icon().pixmap(QSize(64, 18)).toImage(); }
};

const auto inkOf = latInkOf;

const QColor darkInk(0x141413);
const QColor lightInk(0xF5F4F2);

// The window an XEmbed tray shows the icon in: the icon is painted into it, as Qt's own tray
// window does, at whatever size the tray gives it.
class TraySlot : public QWidget
{
public:
    explicit TraySlot(QSystemTrayIcon& tray) : m_tray(tray) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_tray.icon().paint(&p, rect());
    }

private:
    QSystemTrayIcon& m_tray;
};

// The rows and columns within columns [from, to) of `image` that are at least half ink: that
// differ from the top-left corner, which the picture never reaches, by half the range in a
// channel or in alpha.
QRect inkBounds(const QImage& image, int from = 0, int to = -1)
{
    const QColor corner = image.pixelColor(0, 0);
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = from; x < (to < 0 ? image.width() : std::min(to, image.width())); ++x) {
            const QColor here = image.pixelColor(x, y);
            if (std::max({std::abs(here.alpha() - corner.alpha()), std::abs(here.red() - corner.red()),
                          std::abs(here.green() - corner.green()), std::abs(here.blue() - corner.blue())})
                >= 128)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

} // namespace

TEST(MenuBarLabel, PictureAndTooltipFollowTheWorkspaceAndTheSetUpState)
{
    Bar b;
    EXPECT_EQ(b.bar.tray().contextMenu(), b.bar.content().menu());
    struct Case
    {
        std::optional<int> workspace;
        bool badge;
        QString tooltip;
    };
    const Case cases[] = {
        {std::nullopt, false, "Lattimo"},
        {2, false, "Lattimo, workspace 2"},
        {2, true, "Lattimo, workspace 2, setup needs attention"},
        {12, true, "Lattimo, workspace 12, setup needs attention"},
        {std::nullopt, true, "Lattimo, setup needs attention"},
        {0, false, "Lattimo, workspace 0"},
    };
    QImage previous;
    for (const auto& c : cases) {
        b.engine.setWorkspace(c.workspace);
        b.setup.setFailure(c.badge);
        EXPECT_EQ(b.bar.tray().toolTip(), c.tooltip);
        const QImage now = b.icon();
        EXPECT_FALSE(now.isNull());
        EXPECT_NE(now, previous) << c.tooltip.toStdString();
        // The tray gets the status-item picture itself, in the tray's ink.
        const LatMenuBarImage expected = LatMenuBarIcon::image(c.workspace, c.badge);
        EXPECT_EQ(b.bar.label().image().accessibilityDescription(), expected.accessibilityDescription());
        EXPECT_EQ(b.bar.tray().icon().actualSize(QSize(200, 18)), expected.size().toSize());
        previous = now;
    }
}

TEST(MenuBarLabel, TheInkFollowsTheDesktopsAppearanceNotTheAppSetting)
{
    Bar b;
    b.engine.setWorkspace(3);
    EXPECT_LT(inkOf(b.icon()).lightness(), 60);
    b.desktop->setDark(true);
    EXPECT_GT(inkOf(b.icon()).lightness(), 200);
    LatAppearance::apply(LatSettings::AppearanceMode::light);
    EXPECT_GT(inkOf(b.icon()).lightness(), 200);
    LatAppearance::apply(LatSettings::AppearanceMode::system);
}

TEST(MenuBarLabel, ASmallTraySlotGetsTheWholePictureScaledDown)
{
    Bar b;
    b.engine.setWorkspace(7);
    const QSize natural = b.bar.label().image().size().toSize();
    ASSERT_GT(natural.width(), 22);
    // A square slot of 22, as XEmbed trays give: the number must not be cut off.
    QImage slot(22, 22, QImage::Format_ARGB32_Premultiplied);
    slot.fill(Qt::transparent);
    QPainter p(&slot);
    b.bar.tray().icon().paint(&p, slot.rect());
    p.end();
    int rightmost = -1, top = 22, bottom = -1;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x)
            if (slot.pixelColor(x, y).alpha() > 40) {
                rightmost = std::max(rightmost, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(rightmost, 17) << "the number is drawn at the right";
    EXPECT_LE(rightmost, 21);
    // Proportions kept: bars of 13 at this scale, not squashed or stretched to the slot.
    const qreal k = 22.0 / natural.width();
    EXPECT_NEAR(bottom - top + 1, 13 * k, 2);
}

TEST(MenuBarLabel, TheInkIsTheTraysWordElseTheBetterContrastOnThePanelElseTheDesktops)
{
    struct Case
    {
        const char* what;
        LatTrayPanelColors panel;
        bool desktopDark;
        QColor ink;
    };
    const Case cases[] = {
        {"nothing known, a light desktop", {}, false, darkInk},
        {"nothing known, a dark desktop", {}, true, lightInk},
        {"a light panel on a dark desktop", {std::nullopt, QColor(0xEDEDED)}, true, darkInk},
        {"trayer's dark tint on a light desktop", {std::nullopt, QColor(0x2A2826)}, false, lightInk},
        {"a black panel on a light desktop", {std::nullopt, QColor(Qt::black)}, false, lightInk},
        // Contrast, not lightness: mid-grey is read better in dark ink, a grey a little darker
        // in light ink.
        {"mid-grey", {std::nullopt, QColor(0x808080)}, true, darkInk},
        {"a darker grey", {std::nullopt, QColor(0x707070)}, false, lightInk},
        {"the tray's colour over a panel seen light", {QColor(Qt::white), QColor(0xEDEDED)}, false, QColor(Qt::white)},
        {"the tray's colour over the desktop's", {QColor(0x3465A4), std::nullopt}, true, QColor(0x3465A4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LatMenuBarLabel::ink(c.panel, c.desktopDark), c.ink) << c.what;
}

TEST(MenuBarLabel, TheIconInAWindowOfTheTraysTakesTheInkOfItsPanelAndFollowsIt)
{
    Bar b;
    b.engine.setWorkspace(3);
    EXPECT_LT(inkOf(b.icon()).lightness(), 60);
    // Not painted into a window of the tray's (a status-notifier host draws it itself): the
    // panel is none of its business.
    EXPECT_EQ(b.trays->lastPanel(), nullptr);

    TraySlot slot(b.bar.tray());
    slot.resize(22, 22);
    slot.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return b.trays->lastPanel() && b.trays->lastPanel()->iconWindow == slot.windowHandle(); }, 5000));
    FakeTrayPanel& panel = *b.trays->lastPanel();
    EXPECT_LT(inkOf(b.icon()).lightness(), 60) << "nothing known yet: the desktop's ink";

    panel.setColors({std::nullopt, QColor(0x2A2826)});
    EXPECT_EQ(inkOf(b.icon()).rgb(), lightInk.rgb());
    panel.setColors({QColor(0x3465A4), QColor(0x2A2826)});
    EXPECT_EQ(inkOf(b.icon()).rgb(), QColor(0x3465A4).rgb());
    panel.setColors({QColor(0xCC0000), QColor(0x2A2826)});
    EXPECT_EQ(inkOf(b.icon()).rgb(), QColor(0xCC0000).rgb());
    panel.setColors({});
    EXPECT_LT(inkOf(b.icon()).lightness(), 60);

    // A change of the desktop's appearance has the panel looked at again.
    b.desktop->setDark(true);
    EXPECT_EQ(panel.lookedAgain, 1);
}

TEST(MenuBarLabel, TheTraySlotIsAskedForTheWidthThatKeepsThePicturesProportions)
{
    Bar b;
    b.engine.setWorkspace(7);
    TraySlot slot(b.bar.tray());
    slot.resize(22, 22);
    slot.show();
    const auto widthFor = [&](int height) { return LatMenuBarLabel::slotWidth(b.bar.label().image(), height, 1); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return slot.size() == QSize(widthFor(22), 22); }, 5000)) << slot.width();
    EXPECT_GT(slot.width(), 22);
    EXPECT_EQ(slot.minimumSize(), slot.size());

    // Two digits take more room; a tray that makes the slot lower has it narrower.
    b.engine.setWorkspace(12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slot.size() == QSize(widthFor(22), 22); }, 5000)) << slot.width();
    // The tray sets the size it gives, whatever the window asked for.
    slot.setMinimumSize(0, 0);
    slot.resize(slot.width(), 16);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slot.size() == QSize(widthFor(16), 16); }, 5000)) << slot.width();
    // Drawn in the slot given, the bars take 13 of the 18 points of its height.
    QImage shown(slot.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    QPainter p(&shown);
    b.bar.tray().icon().paint(&p, shown.rect());
    p.end();
    EXPECT_NEAR(inkBounds(shown).height(), 13.0 / 18 * 16, 1);
}

TEST(MenuBarLabel, InASlotAsWideAsItAsksThePictureKeepsItsProportionsAtEveryHeightAndScale)
{
    Bar b;
    b.engine.setWorkspace(7);
    const LatMenuBarImage picture = b.bar.label().image();
    // The digit's height as designed, in points, from a large rendering.
    const qreal big = 10;
    const QImage design = picture.render(big);
    const qreal designDigit = inkBounds(design, int(picture.numberX() * big)).height() / big;
    ASSERT_GT(designDigit, 6);

    for (const int height : {16, 22, 24, 32}) {
        for (const qreal dpr : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(testing::Message() << height << " px at " << dpr);
            const int width = LatMenuBarLabel::slotWidth(picture, height, dpr);
            QImage slot(int(width * dpr), int(height * dpr), QImage::Format_ARGB32_Premultiplied);
            slot.setDevicePixelRatio(dpr);
            slot.fill(Qt::transparent);
            QPainter p(&slot);
            b.bar.tray().icon().paint(&p, QRect(0, 0, width, height));
            p.end();
            // In device pixels: the bars 13/18 of the slot's height, the digit its designed
            // share, and the whole picture inside the slot.
            const qreal k = height * dpr / LatMenuBarIcon::imageHeight;
            const QRect all = inkBounds(slot);
            const QRect digit = inkBounds(slot, int(picture.numberX() * k));
            EXPECT_NEAR(all.height(), 13 * k, 1);
            EXPECT_NEAR(digit.height(), designDigit * k, 1);
            EXPECT_LT(all.right(), slot.width() - 1);
            EXPECT_GT(all.left(), 0);
        }
    }
}

TEST(MenuBar, FirstAppearanceOpensTheOnboardingUntilItIsCompleted)
{
    registerWindows();
    for (const bool completed : {false, true}) {
        LatOnboarding::setCompleted(completed);
        QSignalSpy opened(&LatWindowRouter::shared(), &LatWindowRouter::windowOpened);
        Bar b;
        EXPECT_TRUE(opened.isEmpty()) << "nothing opens before the event loop runs";
        QTest::qWait(50);
        QStringList ids;
        for (const auto& args : opened)
            ids << args.at(0).toString();
        EXPECT_EQ(ids, completed ? QStringList() : QStringList{LatWindowId::onboarding});
        EXPECT_TRUE(b.bar.tray().isVisible());
    }
}

TEST(MenuBar, WithoutATrayTheOnboardingOrTheSettingsWindowOpensAloneAfterTheWait)
{
    // A fresh home gets the onboarding at once, and the end of the wait for a tray must not
    // put the settings window over it; once onboarding is done, the settings window opens.
    registerWindows();
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed ? "onboarding done" : "fresh home");
        LatOnboarding::setCompleted(completed);
        auto& router = LatWindowRouter::shared();
        QSignalSpy opened(&router, &LatWindowRouter::windowOpened);
        Bar b(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.trays->watching() == 1; }, 5000)) << "launched";
        // Closed by the user within the wait, the onboarding stays closed.
        if (!completed)
            router.window(LatWindowId::onboarding)->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.bar.findChildren<QTimer*>().isEmpty(); }, 10000))
            << "the wait for a tray ends";
        QCoreApplication::processEvents();
        QSet<QString> ids;
        for (const auto& args : opened)
            ids.insert(args.at(0).toString());
        const QString expected = completed ? LatWindowId::settings : LatWindowId::onboarding;
        EXPECT_EQ(ids, QSet<QString>{expected});
        EXPECT_EQ(LatOnboarding::entryWindow(), expected) << "the choice another start makes";
        EXPECT_EQ(opened.size(), 1);
        EXPECT_FALSE(b.bar.tray().isVisible());
        if (!completed) {
            EXPECT_FALSE(router.window(LatWindowId::onboarding)->isVisible());
        }
        for (const QString& id : {LatWindowId::settings, LatWindowId::onboarding}) {
            if (QWidget* w = router.window(id))
                w->close();
        }
    }
}

TEST(MenuBar, WithoutATrayTheIconAppearsWithTheTray)
{
    registerWindows();
    LatOnboarding::setCompleted(true);
    QSignalSpy opened(&LatWindowRouter::shared(), &LatWindowRouter::windowOpened);
    Bar b(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 5000));
    EXPECT_FALSE(b.bar.tray().isVisible());
    EXPECT_EQ(b.trays->watching(), 1);
    // It waits on the service's word alone: no timer of its own ticks meanwhile.
    QObjectList objects{&b.bar};
    for (QObject* child : b.bar.findChildren<QObject*>())
        objects.append(child);
    for (QObject* object : objects) {
        EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(object).isEmpty())
            << object->metaObject()->className();
    }

    // The picture keeps up while it waits.
    b.engine.setWorkspace(4);
    EXPECT_EQ(b.bar.tray().toolTip(), "Lattimo, workspace 4");

    // A word that brings no tray changes nothing and the watch goes on.
    const int askedBefore = b.trays->asked;
    b.trays->setAvailable(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.trays->asked > askedBefore; }, 5000));
    EXPECT_FALSE(b.bar.tray().isVisible());
    EXPECT_EQ(b.trays->watching(), 1);

    b.trays->setAvailable(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.bar.tray().isVisible(); }, 5000));
    // Found once, it stops watching, and later words find nobody listening.
    EXPECT_EQ(b.trays->watching(), 0);
    const int askedWhenFound = b.trays->asked;
    b.trays->setAvailable(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(b.trays->asked, askedWhenFound);
    EXPECT_EQ(opened.size(), 1);
}

TEST(MenuBar, OpeningTheMenuPreparesTheSettingsWindowOnceWithoutShowingIt)
{
    registerWindows();
    LatOnboarding::setCompleted(true);
    Bar b;
    auto& router = LatWindowRouter::shared();
    QSignalSpy opened(&router, &LatWindowRouter::windowOpened);
    ASSERT_EQ(router.window(LatWindowId::settings), nullptr);
    emit b.bar.content().menu()->aboutToShow();
    emit b.bar.content().menu()->aboutToShow();
    EXPECT_EQ(router.window(LatWindowId::settings), nullptr) << "not while the menu is being drawn";
    ASSERT_TRUE(QTest::qWaitFor([&] { return router.window(LatWindowId::settings) != nullptr; }, 5000));
    QWidget* prepared = router.window(LatWindowId::settings);
    EXPECT_FALSE(prepared->isVisible());
    EXPECT_TRUE(opened.isEmpty());

    // Made once: the menu opening again leaves it be.
    emit b.bar.content().menu()->aboutToShow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(&b.bar).isEmpty());
    EXPECT_EQ(router.window(LatWindowId::settings), prepared);
}

TEST(MenuBar, ATrayThatComesAsTheWatchStartsIsFoundWithoutAWord)
{
    registerWindows();
    LatOnboarding::setCompleted(true);
    Bar b(false);
    // The tray arrives after the first question, before the watch could see it.
    b.trays->onWatch = [&] { b.trays->available = true; };
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.bar.tray().isVisible(); }, 5000));
    EXPECT_EQ(b.trays->watching(), 0);
}

TEST(MenuBar, ATrayThatDocksWithinTheStartUpWaitKeepsTheSettingsWindowShut)
{
    registerWindows();
    LatOnboarding::setCompleted(true);
    QSignalSpy opened(&LatWindowRouter::shared(), &LatWindowRouter::windowOpened);
    Bar b(false);
    // Launched, watching, and still within the wait: nothing has opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.trays->watching() == 1; }, 5000));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(b.bar.findChildren<QTimer*>().size(), 1) << "the wait for a tray";

    b.trays->setAvailable(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.bar.tray().isVisible(); }, 5000));
    // The wait ended with the tray: nothing is left that could open the window later.
    EXPECT_TRUE(b.bar.findChildren<QTimer*>().isEmpty());
    EXPECT_EQ(b.trays->watching(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
}
