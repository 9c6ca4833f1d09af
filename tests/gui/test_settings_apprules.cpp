#include "Core/App/LatPaths.h"
#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "Platform/fake/FakeRunningApplications.h"
#include "SettingsWindow/AppRulesSettingsView.h"
#include "support/LatAccessibleEvents.h"
#include "test_kit_support.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>
#include <QVariantAnimation>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A page on its own, with the running applications and reduce motion under the test's control.
struct PageFixture
{
    LatScopedFake<LatRunningApplicationsService, FakeRunningApplications> running;
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    LatSettingsStore& store = LatSettingsStore::shared();
    std::unique_ptr<AppRulesSettingsView> page;

    explicit PageFixture(const QList<AppRule>& rules = {})
    {
        store.update([&](LatSettings& s) { s.appRules = rules; });
        page = std::make_unique<AppRulesSettingsView>();
    }

    void show(int width = 560, int height = 900)
    {
        page->resize(width, height);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    AppRuleRow* row(int index) const { return page->rows().value(index); }
    QList<AppRule> rules() const { return store.settings().appRules; }
};

QJsonArray fileRules()
{
    LatSettingsStore::flushWrites(); // the files are written in the background
    QFile file(LatPaths::settingsFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("appRules").toArray();
}

QString compact(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// The user opens the picker's menu and picks an item.
void pick(AppRulePicker* picker, const QString& text)
{
    const int index = picker->findText(text);
    ASSERT_GE(index, 0) << qPrintable(text);
    picker->showPopup();
    ASSERT_NE(picker->menu(), nullptr);
    ASSERT_TRUE(picker->isPopupVisible());
    QAction* item = picker->menu()->actions().value(index);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), text);
    picker->menu()->hide();
    item->trigger();
}

// The fading pictures of rows and lines that have just gone, under `widget`.
QList<QWidget*> leavingPictures(QWidget* widget)
{
    QList<QWidget*> found;
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (qstrcmp(child->metaObject()->className(), "AppRuleLeavingPicture") == 0)
            found << child;
    }
    return found;
}

// The dividers on show, but for those of rows that are fading out after a removal.
int visibleDividers(const AppRulesSettingsView& page)
{
    int count = 0;
    for (const auto* divider : page.group()->card()->findChildren<SettingsDivider*>()) {
        const QWidget* row = divider->parentWidget();
        if (row && row->property("latLeaving").toBool())
            continue;
        count += divider->isVisibleTo(page.group()->card()) ? 1 : 0;
    }
    return count;
}

QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

LatRunningApplication app(qint64 pid, const QString& id, const QString& name, bool regular = true)
{
    LatRunningApplication a;
    a.processIdentifier = pid;
    a.bundleIdentifier = id;
    a.localizedName = name;
    a.regular = regular;
    return a;
}

// The page as it shows in the window: on the window's background.
QImage picture(QWidget& page)
{
    QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(LatTheme::bg.resolve());
    page.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST(AppRulesPage, EmptyStateUntilTheFirstRuleThenOneRowPerRuleWithDividersBetween)
{
    PageFixture f;
    f.show();
    EXPECT_TRUE(f.page->emptyState()->isVisibleTo(f.page.get()));
    EXPECT_TRUE(f.page->rows().isEmpty());
    EXPECT_EQ(f.page->header()->titleText()->text(), "App Rules");

    f.store.update(
        [](LatSettings& s) { s.appRules.append(AppRule("org.example.Calc", "Calculator", RuleAction::float_())); });
    ASSERT_EQ(f.page->rows().size(), 1);
    EXPECT_FALSE(f.page->emptyState()->isVisibleTo(f.page.get()));
    EXPECT_EQ(visibleDividers(*f.page), 0);
    AppRuleRow* first = f.row(0);
    EXPECT_TRUE(first->isVisibleTo(f.page.get()));
    EXPECT_EQ(first->widthPicker()->currentText(), "Float");
    EXPECT_TRUE(first->stackRow()->isHidden());
    EXPECT_TRUE(first->heightRow()->isHidden());

    f.store.update(
        [](LatSettings& s) { s.appRules.append(AppRule("org.example.Ed", "Editor", RuleAction::width(0.66))); });
    ASSERT_EQ(f.page->rows().size(), 2);
    EXPECT_EQ(f.row(0), first) << "a row stays while its rule does";
    EXPECT_EQ(visibleDividers(*f.page), 1);
    EXPECT_FALSE(f.row(1)->stackRow()->isHidden());

    f.store.update([](LatSettings& s) { s.appRules.clear(); });
    EXPECT_TRUE(f.page->rows().isEmpty());
    EXPECT_TRUE(f.page->emptyState()->isVisibleTo(f.page.get()));
    EXPECT_EQ(visibleDividers(*f.page), 0);
}

TEST(AppRulesPage, StoredValuesReadAsTheNearestChoiceWithoutWritingAnything)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        RuleAction action;
        std::optional<double> height;
        const char* width;
        const char* heightShown;
    } cases[] = {
        {RuleAction::float_(), std::nullopt, "Float", "Even"}, {RuleAction::width(0.3), 0.25, "Width ½", "¼"},
        {RuleAction::width(0.5), 0.33, "Width ½", "⅓"},        {RuleAction::width(0.58), 0.5, "Width ⅔", "½"},
        {RuleAction::width(0.66), 0.66, "Width ⅔", "⅔"},       {RuleAction::width(0.75), 0.75, "Width ⅔", "¾"},
        {RuleAction::width(0.9), 0.4, "Full width", "⅓"},      {RuleAction::width(1.2), 0.9, "Full width", "¾"},
        {RuleAction::width(1e308), -3.0, "Full width", "¼"},   {RuleAction::width(-1), 1e308, "Width ½", "¾"},
        {RuleAction::width(nan), 0.5, "Full width", "½"},
    };
    PageFixture f({AppRule("org.example.App", "App", RuleAction::width(0.5), true, 0.1)});
    f.show();
    QSignalSpy changes(&f.store, &LatSettingsStore::settingsChanged);
    int external = 0;
    for (const auto& c : cases) {
        f.store.update([&](LatSettings& s) {
            s.appRules[0].action = c.action;
            s.appRules[0].height = c.height;
        });
        ++external;
        AppRuleRow* row = f.row(0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->widthPicker()->currentText(), QString::fromUtf8(c.width)) << c.width;
        EXPECT_EQ(row->heightPicker()->currentText(), QString::fromUtf8(c.heightShown)) << c.heightShown;
        EXPECT_EQ(row->heightRow()->isHidden(), c.action.isFloat());
        // The page only showed it: the rule is as it was put there.
        EXPECT_EQ(f.rules()[0].height.has_value(), c.height.has_value());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), external);
}

TEST(AppRulesPage, ControlsWriteTheFirstRuleWithTheirIdentifier)
{
    using Act = std::function<void(AppRuleRow*)>;
    const struct
    {
        const char* name;
        AppRule start;
        Act act;
        const char* expected; // the first rule in settings.json
    } cases[] = {
        {"two thirds is exactly 0.66", AppRule("ed", "Editor", RuleAction::float_()),
         [](AppRuleRow* r) { pick(r->widthPicker(), "Width ⅔"); },
         R"({"action":{"width":{"_0":0.66}},"appName":"Editor","bundleId":"ed"})"},
        {"full width is exactly 1", AppRule("ed", "Editor", RuleAction::width(0.75)),
         [](AppRuleRow* r) { pick(r->widthPicker(), "Full width"); },
         R"({"action":{"width":{"_0":1}},"appName":"Editor","bundleId":"ed"})"},
        {"half replaces a hand-written width", AppRule("ed", "Editor", RuleAction::width(0.3)),
         [](AppRuleRow* r) { pick(r->widthPicker(), "Width ½"); },
         R"({"action":{"width":{"_0":0.5}},"appName":"Editor","bundleId":"ed"})"},
        {"float keeps stack and height", AppRule("ed", "Editor", RuleAction::width(0.5), true, 0.33),
         [](AppRuleRow* r) { pick(r->widthPicker(), "Float"); },
         R"({"action":{"float":{}},"appName":"Editor","bundleId":"ed","height":0.33,"stack":true})"},
        {"the switch stores true where nothing was", AppRule("ed", "Editor", RuleAction::width(0.5)),
         [](AppRuleRow* r) { QTest::mouseClick(r->stackRow()->toggle(), Qt::LeftButton); },
         R"({"action":{"width":{"_0":0.5}},"appName":"Editor","bundleId":"ed","stack":true})"},
        {"the switch stores false, not absent", AppRule("ed", "Editor", RuleAction::width(0.5), true, 0.25),
         [](AppRuleRow* r) { QTest::mouseClick(r->stackRow()->toggle(), Qt::LeftButton); },
         R"({"action":{"width":{"_0":0.5}},"appName":"Editor","bundleId":"ed","height":0.25,"stack":false})"},
        {"a height", AppRule("ed", "Editor", RuleAction::width(0.5), true),
         [](AppRuleRow* r) { pick(r->heightPicker(), "⅓"); },
         R"({"action":{"width":{"_0":0.5}},"appName":"Editor","bundleId":"ed","height":0.33,"stack":true})"},
        {"even removes the height", AppRule("ed", "Editor", RuleAction::width(0.5), true, 0.75),
         [](AppRuleRow* r) { pick(r->heightPicker(), "Even"); },
         R"({"action":{"width":{"_0":0.5}},"appName":"Editor","bundleId":"ed","stack":true})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same identifier twice (a hand-edited file) and another rule: the second row's
        // controls act on the first rule; the others stay as they were.
        AppRule twin = c.start;
        twin.appName = "Twin";
        twin.action = RuleAction::width(1.0);
        twin.stack = std::nullopt;
        twin.height = std::nullopt;
        const AppRule other("other", "Other", RuleAction::width(0.5), true, 0.5);
        PageFixture f({c.start, twin, other});
        f.show();
        ASSERT_EQ(f.page->rows().size(), 3);
        c.act(f.row(1));
        const QJsonArray saved = fileRules();
        ASSERT_EQ(saved.size(), 3);
        EXPECT_EQ(compact(saved[0]), QString::fromUtf8(c.expected));
        EXPECT_EQ(f.rules()[1], twin);
        EXPECT_EQ(f.rules()[2], other);
        // Both rows show the first rule's values.
        EXPECT_EQ(f.row(0)->widthPicker()->currentText(), f.row(1)->widthPicker()->currentText());
        EXPECT_EQ(f.row(0)->stackRow()->toggle()->isChecked(), f.row(1)->stackRow()->toggle()->isChecked());
        EXPECT_EQ(f.row(1)->nameText()->text(), "Twin") << "each row shows its own rule's texts";
    }
}

TEST(AppRulesPage, TheDetailRowsFollowTheChoiceAndTheSwitchAndKeepTheirValues)
{
    PageFixture f({AppRule("ed", "Editor", RuleAction::width(0.5))});
    f.show();
    AppRuleRow* row = f.row(0);
    EXPECT_FALSE(row->stackRow()->isHidden());
    EXPECT_TRUE(row->heightRow()->isHidden());

    QTest::mouseClick(row->stackRow()->toggle(), Qt::LeftButton);
    EXPECT_FALSE(row->heightRow()->isHidden());
    EXPECT_EQ(row->heightPicker()->currentText(), "Even");
    pick(row->heightPicker(), "¾");

    pick(row->widthPicker(), "Float");
    EXPECT_TRUE(row->stackRow()->isHidden());
    EXPECT_TRUE(row->heightRow()->isHidden());
    pick(row->widthPicker(), "Width ⅔");
    EXPECT_FALSE(row->stackRow()->isHidden());
    EXPECT_TRUE(row->stackRow()->toggle()->isChecked());
    EXPECT_FALSE(row->heightRow()->isHidden());
    EXPECT_EQ(row->heightPicker()->currentText(), "¾");
    EXPECT_EQ(f.rules()[0], AppRule("ed", "Editor", RuleAction::width(0.66), true, 0.75));
    // A row that appeared fades in and then paints without an effect again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->heightRow()->graphicsEffect() == nullptr; }));
}

TEST(AppRulesPage, RemovingDeletesEveryRuleWithTheIdentifierAndKeepsTheOrder)
{
    PageFixture f({AppRule("a", "A", RuleAction::float_()), AppRule("b", "B", RuleAction::width(0.5)),
                   AppRule("a", "A again", RuleAction::width(1.0)), AppRule("c", "C", RuleAction::float_())});
    f.show();
    ASSERT_EQ(f.page->rows().size(), 4);
    AppRuleRow* b = f.row(1);
    QTest::mouseClick(f.row(2)->removeButton(), Qt::LeftButton);
    ASSERT_EQ(f.rules().size(), 2);
    EXPECT_EQ(f.rules()[0].bundleId, "b");
    EXPECT_EQ(f.rules()[1].bundleId, "c");
    ASSERT_EQ(f.page->rows().size(), 2);
    EXPECT_EQ(f.row(0), b);
    EXPECT_EQ(visibleDividers(*f.page), 1);
    EXPECT_EQ(fileRules().size(), 2);

    // Space on the focused button removes too.
    AppRuleRemoveButton* remove = f.row(1)->removeButton();
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Space);
    ASSERT_EQ(f.rules().size(), 1);
    EXPECT_EQ(f.rules()[0].bundleId, "b");
}

TEST(AppRulesPage, FollowsChangesMadeElsewhereWithoutWritingTheFile)
{
    PageFixture f({AppRule("ed", "Editor", RuleAction::width(0.5), true)});
    f.page.reset();
    const QString file = LatPaths::settingsFile();
    QByteArray bytesAtChange;
    QDateTime mtimeAtChange;
    QObject probe;
    // Looked at before the page hears of the change.
    QObject::connect(&f.store, &LatSettingsStore::settingsChanged, &probe, [&] {
        LatSettingsStore::flushWrites(); // the file is written in the background
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        bytesAtChange = in.readAll();
        mtimeAtChange = QFileInfo(file).lastModified();
    });
    f.page = std::make_unique<AppRulesSettingsView>();
    f.show();
    QSignalSpy changes(&f.store, &LatSettingsStore::settingsChanged);

    const QList<std::function<void(LatSettings&)>> elsewhere = {
        [](LatSettings& s) { s.appRules[0].height = 0.9; }, // no option of the picker
        [](LatSettings& s) { s.appRules[0].stack = std::nullopt; },
        [](LatSettings& s) { s.appRules.append(AppRule("x", "X & Y", RuleAction::width(7))); },
        [](LatSettings& s) { s.appRules.prepend(AppRule("x", "X first", RuleAction::float_())); },
        [](LatSettings& s) { s.autoCenter = !s.autoCenter; },
        [](LatSettings& s) { s.appRules.clear(); },
    };
    for (const auto& change : elsewhere) {
        f.store.update(change);
        QCoreApplication::processEvents();
        LatSettingsStore::flushWrites();
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll(), bytesAtChange);
        EXPECT_EQ(QFileInfo(file).lastModified(), mtimeAtChange);
    }
    EXPECT_EQ(changes.count(), elsewhere.size());
}

TEST(AppRulesPage, AddMenuOffersOtherRegularRunningAppsOnceEachSortedByName)
{
    PageFixture f({AppRule("org.example.Ruled", "Ruled", RuleAction::float_())});
    const qint64 self = QCoreApplication::applicationPid();
    f.running->apps = {
        app(self, "lattimo", "Lattimo"),
        app(900, "lattimo", "Lattimo"), // another process of this app
        app(901, "zed", "zed"),
        app(902, "org.example.Daemon", "Daemon", false), // NoDisplay: a helper
        app(903, "org.example.Mail", "Mail"),
        app(904, "org.example.Calc", "Calculator"),
        app(905, "org.example.Calc", "Calculator (second)"),
        app(906, "org.example.Ruled", "Ruled"),
        app(907, "", "No identifier"),
        app(908, "org.example.mail", "mail"),
        app(909, "org.example.Bravo", "Bravo & Sons"),
        app(910, "org.example.Unnamed", ""),
        app(911, "org.example.Alpha", "alpha"),
    };
    f.show();
    AddAppRuleMenu* button = f.page->addMenu();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    EXPECT_EQ(menuTexts(menu),
              (QStringList{"alpha", "Bravo && Sons", "Calculator", "Mail", "mail", "org.example.Unnamed", "zed"}));
    for (const QAction* action : menu->actions())
        EXPECT_FALSE(action->icon().isNull()) << qPrintable(action->text());

    menu->actions()[1]->trigger();
    menu->hide();
    ASSERT_EQ(f.rules().size(), 2);
    EXPECT_EQ(f.rules()[1], AppRule("org.example.Bravo", "Bravo & Sons", RuleAction::float_()));
    EXPECT_EQ(compact(fileRules()[1]),
              R"({"action":{"float":{}},"appName":"Bravo & Sons","bundleId":"org.example.Bravo"})");
    ASSERT_EQ(f.page->rows().size(), 2);
    EXPECT_EQ(f.row(1)->nameText()->text(), "Bravo & Sons");
    EXPECT_TRUE(f.row(1)->stackRow()->isHidden());

    // From the keyboard: Tab reaches the button and Space opens the menu, gathered afresh.
    f.running->apps.append(app(912, "org.example.New", "Newcomer"));
    f.page->activateWindow();
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    EXPECT_EQ(menuTexts(menu),
              (QStringList{"alpha", "Calculator", "Mail", "mail", "Newcomer", "org.example.Unnamed", "zed"}));
    menu->hide();
}

// The one line of an empty menu can't be made active, so a screen reader is told it.
TEST(AppRulesPage, AddMenuWithNothingToOfferSaysSo)
{
    PageFixture f;
    f.running->apps = {app(QCoreApplication::applicationPid(), "lattimo", "Lattimo"),
                       app(2, "org.example.Daemon", "Daemon", false)};
    f.show();
    LatAccessibleEvents events;
    f.page->addMenu()->click();
    QMenu* menu = f.page->addMenu()->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    ASSERT_EQ(menuTexts(menu), QStringList{"No other running apps"});
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_EQ(menu->activeAction(), nullptr);
    EXPECT_EQ(events.announcements(), QStringList{"No other running apps"});
    menu->hide();
}

TEST(AppRulesPage, IconsComeFromTheEntrysIconValueReadSafely)
{
    LatScopedFake<LatRunningApplicationsService, FakeRunningApplications> running;
    const QString dir = QDir::homePath() + "/icons";
    QDir().mkpath(dir + "/lat-test-theme/32x32/apps");
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir + "/red.png"));
    ASSERT_TRUE(red.save(dir + "/lat-test-theme/32x32/apps/lat-test-red.png"));
    {
        QFile index(dir + "/lat-test-theme/index.theme");
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Test\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\nType=Fixed\n");
    }
    {
        QFile big(dir + "/big.png");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        QFile small(dir + "/red.png");
        ASSERT_TRUE(small.open(QIODevice::ReadOnly));
        big.write(small.readAll());
        big.write(QByteArray(AppIcons::fileLimit, '\0'));
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/fifo.png").constData(), 0600), 0);
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({dir});
    QIcon::setThemeName("lat-test-theme");

    const struct
    {
        const char* value;
        bool red;
    } cases[] = {
        {"/icons/red.png", true},   // an absolute path (below the home folder)
        {"lat-test-red", true},     // a name from the icon theme
        {"/icons/fifo.png", false}, // no regular file: never opened
        {"/icons/big.png", false},  // over the limit
        {"icons/red.png", false},   // a relative path names nothing
        {"/icons/missing.png", false}, {"", false},
    };
    for (const auto& c : cases) {
        QString value = QString::fromUtf8(c.value);
        if (value.startsWith("/icons/"))
            value = QDir::homePath() + value;
        running->icons.insert("org.example.App", value);
        const QIcon icon = AppIcons::icon("org.example.App");
        ASSERT_FALSE(icon.isNull()) << c.value;
        const QImage shown = icon.pixmap(32, 32).toImage();
        EXPECT_EQ(shown.pixelColor(16, 16) == QColor(Qt::red), c.red) << c.value;
    }
    // An application that isn't installed has the generic icon: without one in the theme, the
    // drawn one, clear around its outline.
    const QIcon generic = AppIcons::icon("org.example.Missing");
    ASSERT_FALSE(generic.isNull());
    if (QIcon::fromTheme("application-x-executable").isNull()) {
        const QImage shown = generic.pixmap(32, 32).toImage();
        EXPECT_EQ(shown.pixelColor(16, 16).alpha(), 0);
        EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0);
    }
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(searchPaths);
}

TEST(AppRulesPage, KeyboardAndScreenReaderReachEveryControl)
{
    PageFixture f({AppRule("org.example.Editor", "Editor", RuleAction::width(0.5), true)});
    f.show();
    AppRuleRow* row = f.row(0);

    // Tab order: the menu button, then the row's controls top to bottom.
    f.page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.page.get()));
    f.page->addMenu()->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> order
        = {row->widthPicker(), row->removeButton(), row->stackRow()->toggle(), row->heightPicker()};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
    }

    // Arrow keys on the focused width picker choose, and write.
    row->widthPicker()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row->widthPicker(), Qt::Key_Down);
    EXPECT_EQ(f.rules()[0].action, RuleAction::width(0.66));
    QTest::keyClick(row->stackRow()->toggle(), Qt::Key_Space);
    EXPECT_EQ(f.rules()[0].stack, false);
    EXPECT_TRUE(row->heightRow()->isHidden());

    const struct
    {
        QObject* object;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {f.page->addMenu(), QAccessible::ButtonMenu, "Add App"},
        {row->widthPicker(), QAccessible::ComboBox, "Width for Editor"},
        {row->removeButton(), QAccessible::Button, "Remove rule for Editor"},
        {row->stackRow()->toggle(), QAccessible::CheckBox, "Keep this app's windows in one column"},
        {row->heightPicker(), QAccessible::ComboBox, "Height for Editor"},
        {row->bundleIdText(), QAccessible::StaticText, "org.example.Editor"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.object);
        ASSERT_NE(iface, nullptr) << c.name;
        EXPECT_EQ(iface->role(), c.role) << c.name;
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(row->widthPicker())->text(QAccessible::Value), "Width two thirds");
    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(row->stackRow()->toggle());
    EXPECT_TRUE(toggle->state().checkable);
    EXPECT_FALSE(toggle->state().checked);
}

TEST(AppRulesPage, Pictures)
{
    const QString longId = "com.example.a-very-long-bundle-identifier.that-does-not-fit.Editor";
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        const QString mode = dark ? "dark" : "light";
        {
            PageFixture f;
            f.show(560, 520);
            kit::saveArtifact(picture(*f.page), QString("apprules-empty-%1.png").arg(mode));
        }
        {
            PageFixture f({AppRule("org.example.Calculator", "Calculator", RuleAction::float_()),
                           AppRule(longId, "Editor & Co", RuleAction::width(0.66), true, 0.33),
                           AppRule("org.example.Terminal", "Terminal", RuleAction::width(0.5))});
            f.show(560, 900);
            kit::saveArtifact(picture(*f.page), QString("apprules-rules-%1.png").arg(mode));
            // The narrowest window leaves the page about 475 wide.
            f.page->resize(475, 900);
            QCoreApplication::processEvents();
            AppRuleRow* row = f.row(1);
            const QRect area = f.page->rect();
            for (QWidget* w : {static_cast<QWidget*>(row->widthPicker()), static_cast<QWidget*>(row->removeButton()),
                               static_cast<QWidget*>(row->heightPicker())}) {
                const QRect r(w->mapTo(f.page.get(), QPoint(0, 0)), w->size());
                EXPECT_TRUE(area.contains(r)) << w->metaObject()->className();
            }
            EXPECT_LT(row->bundleIdText()->width(), row->bundleIdText()->sizeHint().width()) << "the id is shortened";
            kit::saveArtifact(picture(*f.page), QString("apprules-narrow-%1.png").arg(mode));
        }
    }
}

TEST(AppRulesPage, TheRoundButtonsTakeThePointerOnlyInsideTheirShape)
{
    PageFixture f({AppRule("ed", "Editor", RuleAction::float_())});
    f.show();
    QAbstractButton* add = f.page->addMenu();
    QAbstractButton* remove = f.row(0)->removeButton();
    const struct
    {
        QAbstractButton* button;
        std::function<bool()> hovering;
    } cases[] = {
        {add, [&] { return f.page->addMenu()->isHovering(); }},
        {remove, [&] { return f.row(0)->removeButton()->isHovering(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->metaObject()->className());
        QSignalSpy clicks(c.button, &QAbstractButton::clicked);
        QTest::mouseMove(c.button, QPoint(1, 1)); // the corner, outside the round shape
        QCoreApplication::processEvents();
        EXPECT_FALSE(c.hovering());
        QTest::mouseClick(c.button, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_EQ(clicks.count(), 0);
        QTest::mouseMove(c.button, c.button->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.hovering(); }));
        QTest::mouseMove(f.page.get(), QPoint(2, 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c.hovering(); }));
    }
    if (QMenu* menu = f.page->addMenu()->menu())
        menu->hide();
    EXPECT_EQ(f.rules().size(), 1);
}

// A screen reader hears each picker's current item as its value, in words (also as the text
// where Orca reads a combo box's value), finds the items as its children, and can choose one of
// them there. The screen keeps the glyphs.
TEST(AppRulesPage, PickersTellAScreenReaderTheirValueAndTheirOptions)
{
    PageFixture f({AppRule("org.example.Editor", "Editor", RuleAction::width(0.66), true, 0.33)});
    f.show();
    AppRuleRow* row = f.row(0);
    const struct
    {
        AppRulePicker* picker;
        QStringList options;
        QString value;
        QString chosen;
        std::function<bool()> stored;
    } cases[] = {
        {row->widthPicker(),
         {"Float", "Width one half", "Width two thirds", "Full width"},
         "Width two thirds",
         "Full width",
         [&] { return f.rules()[0].action == RuleAction::width(1.0); }},
        {row->heightPicker(),
         {"Even", "One quarter", "One third", "One half", "Two thirds", "Three quarters"},
         "One third",
         "Even",
         [&] { return f.rules()[0].height == std::nullopt; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        QAccessibleInterface* picker = QAccessible::queryAccessibleInterface(c.picker);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->role(), QAccessible::ComboBox);
        EXPECT_EQ(picker->text(QAccessible::Value), c.value);
        QAccessibleTextInterface* text = picker->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), c.value);
        EXPECT_EQ(text->text(0, -1), c.value);
        EXPECT_TRUE(picker->state().collapsed);
        ASSERT_EQ(picker->childCount(), c.options.size());
        for (int i = 0; i < picker->childCount(); ++i) {
            QAccessibleInterface* option = picker->child(i);
            ASSERT_NE(option, nullptr);
            EXPECT_EQ(option->text(QAccessible::Name), c.options[i]);
            EXPECT_EQ(option->role(), QAccessible::ListItem);
            EXPECT_EQ(option->state().selected, c.options[i] == c.value) << i;
            EXPECT_EQ(option->parent(), picker);
            EXPECT_EQ(picker->indexOfChild(option), i);
            EXPECT_EQ(picker->child(i), option) << "the same item each time";
        }
        // Choosing an item through the screen reader writes, as the menu does.
        QAccessibleInterface* chosen = picker->child(int(c.options.indexOf(c.chosen)));
        ASSERT_NE(chosen->actionInterface(), nullptr);
        chosen->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(picker->text(QAccessible::Value), c.chosen);
        EXPECT_EQ(text->text(0, -1), c.chosen);
        EXPECT_TRUE(chosen->state().selected);

        // The menu opens on the current item, and reads its items in words too; the screen
        // keeps the glyphs.
        LatAccessibleEvents events;
        c.picker->showPopup();
        EXPECT_TRUE(picker->state().expanded);
        QMenu* menu = c.picker->menu();
        EXPECT_EQ(menu->activeAction(), menu->actions().value(c.picker->currentIndex()));
        EXPECT_EQ(menu->activeAction()->text(), c.picker->currentText());
        const auto focus = events.of(QAccessible::Focus);
        ASSERT_FALSE(focus.isEmpty());
        EXPECT_EQ(focus.last().role, QAccessible::MenuItem);
        EXPECT_EQ(focus.last().name, c.chosen);
        QAccessibleInterface* items = QAccessible::queryAccessibleInterface(menu);
        ASSERT_EQ(items->childCount(), c.options.size());
        for (int i = 0; i < items->childCount(); ++i) {
            EXPECT_EQ(items->child(i)->text(QAccessible::Name), c.options[i]);
            EXPECT_EQ(items->child(i)->state().focused, c.options[i] == c.chosen) << i;
            EXPECT_EQ(items->child(i)->state().checked, c.options[i] == c.chosen) << i;
        }
        // Pressing an item there chooses it and closes the menu, as a click does.
        QAccessibleInterface* back = items->child(int(c.options.indexOf(c.value)));
        ASSERT_NE(back->actionInterface(), nullptr);
        back->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(c.picker)->text(QAccessible::Value), c.value);
    }
    // A change made elsewhere shows as the value too.
    f.store.update([](LatSettings& s) { s.appRules[0].action = RuleAction::width(0.5); });
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f.row(0)->widthPicker())->text(QAccessible::Value),
              "Width one half");
    EXPECT_EQ(f.row(0)->widthPicker()->currentText(), "Width ½");
}

// Rows and their lines go as they come: a picture of what went fades out in its place with
// the ease motion, while the page already holds the new state; under reduce motion at once.
TEST(AppRulesPage, RowsAndLinesFadeOutWithTheEaseMotion)
{
    PageFixture f({AppRule("a", "A", RuleAction::width(0.5), true), AppRule("b", "B", RuleAction::width(0.5)),
                   AppRule("c", "C", RuleAction::float_())});
    f.show();
    ASSERT_TRUE(leavingPictures(f.page.get()).isEmpty());

    const auto expectFading = [&](QWidget* under, int height) {
        const QList<QWidget*> pictures = leavingPictures(under);
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(pictures[0]->height(), height) << "it keeps the room while it fades";
        auto* motion = pictures[0]->findChild<QVariantAnimation*>();
        ASSERT_NE(motion, nullptr);
        EXPECT_EQ(motion->easingCurve(), LatTheme::ease().curve);
        EXPECT_EQ(motion->duration(), LatTheme::ease().durationMs);
        EXPECT_EQ(motion->startValue().toReal(), 1.0);
        EXPECT_EQ(motion->endValue().toReal(), 0.0);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(pictures[0]);
        EXPECT_TRUE(iface->state().invisible);
        ASSERT_TRUE(QTest::qWaitFor([&] { return leavingPictures(under).isEmpty(); }, 10000));
    };
    // A row: gone from the page's rows at once, taking no input, it fades out where it was
    // and then makes room.
    QPointer<AppRuleRow> b = f.row(1);
    const auto top = [&](QWidget* w) { return w->mapTo(f.page.get(), QPoint(0, 0)).y(); };
    const int rowTop = top(b);
    QTest::mouseClick(b->removeButton(), Qt::LeftButton);
    ASSERT_EQ(f.page->rows().size(), 2);
    EXPECT_FALSE(f.page->rows().contains(b.data()));
    ASSERT_FALSE(b.isNull());
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(top(b), rowTop);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(b->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    auto* motion = effect->findChild<QVariantAnimation*>();
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->easingCurve(), LatTheme::ease().curve);
    EXPECT_EQ(motion->duration(), LatTheme::ease().durationMs);
    EXPECT_EQ(motion->endValue().toReal(), 0.0);
    EXPECT_GT(top(f.row(1)), rowTop) << "the next row waits below";
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.isNull(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return top(f.row(1)) == rowTop; })) << "then moves up";

    // The height line, then the stacking line.
    AppRuleRow* a = f.row(0);
    const int heightLine = a->heightRow()->height();
    QTest::mouseClick(a->stackRow()->toggle(), Qt::LeftButton);
    EXPECT_TRUE(a->heightRow()->isHidden());
    expectFading(a, heightLine);
    const int stackLine = a->stackRow()->height();
    pick(a->widthPicker(), "Float");
    EXPECT_TRUE(a->stackRow()->isHidden());
    expectFading(a, stackLine);

    // Under reduce motion nothing fades.
    f.reduceMotion->setOn(true);
    QPointer<AppRuleRow> c = f.row(1);
    QTest::mouseClick(c->removeButton(), Qt::LeftButton);
    EXPECT_EQ(f.page->rows().size(), 1);
    EXPECT_TRUE(c->isHidden());
    EXPECT_EQ(c->graphicsEffect(), nullptr);
    pick(f.row(0)->widthPicker(), "Width ½");
    QTest::mouseClick(f.row(0)->stackRow()->toggle(), Qt::LeftButton);
    QTest::mouseClick(f.row(0)->stackRow()->toggle(), Qt::LeftButton);
    EXPECT_TRUE(f.row(0)->heightRow()->isHidden());
    EXPECT_TRUE(leavingPictures(f.page.get()).isEmpty());
}

// Many rules: a removal anywhere keeps every other row (and the focus with it), one divider
// between each two neighbours and none above the first.
TEST(AppRulesPage, RemovingAnywhereKeepsTheOtherRowsAndTheirDividers)
{
    QList<AppRule> rules;
    for (int i = 0; i < 40; ++i)
        rules << AppRule(QString("id%1").arg(i), QString("App %1").arg(i), RuleAction::width(0.5));
    PageFixture f(rules);
    f.reduceMotion->setOn(true);
    f.show(560, 600);
    for (int i = 0; i < rules.size(); ++i)
        ASSERT_NE(f.page->rowAt(i), nullptr); // every row built, as if scrolled through
    for (const int index : {0, 38, 17, 0}) {
        SCOPED_TRACE(index);
        QList<AppRuleRow*> expected = f.page->rows();
        AppRuleRow* gone = expected.takeAt(index);
        AppRuleRow* kept = expected.value(std::min<qsizetype>(index, expected.size() - 1));
        kept->widthPicker()->setFocus(Qt::TabFocusReason);
        f.page->removeRules(gone->rule().bundleId);
        EXPECT_EQ(f.page->rows(), expected);
        EXPECT_EQ(f.page->focusWidget(), kept->widthPicker());
        EXPECT_EQ(visibleDividers(*f.page), expected.size() - 1);
        EXPECT_TRUE(f.row(0)->divider()->isHidden());
        EXPECT_FALSE(f.row(1)->divider()->isHidden());
    }
    // A rule added at the end gets a row of its own below the others.
    f.page->addRule(AppRule("new", "New", RuleAction::float_()));
    EXPECT_EQ(f.page->rows().last()->rule().bundleId, "new");
    EXPECT_EQ(visibleDividers(*f.page), f.page->rows().size() - 1);
}

namespace {

QList<AppRule> manyFloatingRules(int count)
{
    QList<AppRule> rules;
    for (int i = 0; i < count; ++i)
        rules << AppRule(QString("id%1").arg(i), QString("App %1").arg(i), RuleAction::float_());
    return rules;
}

// Whether the widget shows, whole or in part, in the page's viewport.
bool onScreen(const AppRulesSettingsView& page, const QWidget* widget)
{
    const QWidget* viewport = page.scrollArea()->viewport();
    const QRect area(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    return widget->isVisible() && area.intersects(viewport->rect());
}

} // namespace

// A long list builds rows only for what shows and a block around it; the rest stand in at
// their height, so the page scrolls as far as all rows take, and a row is there when scrolled
// to.
TEST(AppRulesPage, RowsFarBelowAreBuiltWhenScrolledTo)
{
    PageFixture f(manyFloatingRules(300));
    f.show(560, 600);
    const qsizetype last = 299;
    EXPECT_TRUE(f.page->isRowBuilt(0));
    EXPECT_FALSE(f.page->isRowBuilt(last));
    EXPECT_EQ(f.page->rows().size(), 300);
    QScrollBar* bar = f.page->scrollArea()->verticalScrollBar();
    const int rowHeight = f.row(0)->height();
    EXPECT_GT(bar->maximum(), 290 * rowHeight) << "the page is as tall as all its rows";

    bar->setValue(bar->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.page->isRowBuilt(last) && onScreen(*f.page, f.row(last)); }));
    EXPECT_EQ(f.row(last)->rule().bundleId, "id299");
    EXPECT_FALSE(f.row(last)->divider()->isHidden());
    EXPECT_FALSE(f.page->isRowBuilt(150)) << "the middle was scrolled past, not shown";

    // A removal down there takes the row away; the others keep their places in the list.
    f.reduceMotion->setOn(true);
    f.page->removeRules("id298");
    EXPECT_EQ(f.page->rows().size(), 299);
    EXPECT_EQ(f.row(298)->rule().bundleId, "id299");
    EXPECT_EQ(f.page->rowAt(150)->rule().bundleId, "id150");
}

// Tab walks on past the rows built so far, building the next as it goes, and the page follows
// the focus; Shift+Tab walks back.
TEST(AppRulesPage, TabReachesRowsBeyondTheFirstBlocks)
{
    PageFixture f(manyFloatingRules(200));
    f.show(560, 600);
    f.page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.page.get()));
    ASSERT_FALSE(f.page->isRowBuilt(150));
    f.row(0)->widthPicker()->setFocus(Qt::TabFocusReason);
    // Two stops a row: the width picker and the remove button.
    for (int i = 0; i < 2 * 150; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(f.page->isRowBuilt(150));
    EXPECT_EQ(QApplication::focusWidget(), f.row(150)->widthPicker());
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(*f.page, f.row(150)->widthPicker()); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f.row(149)->removeButton());

    // Blocks built out of order (the end first, then two in the middle, the lower one first)
    // still come in the list's order, and Shift+Tab out of a block whose neighbour isn't built
    // yet goes on into it.
    PageFixture g(manyFloatingRules(300));
    g.show(560, 600);
    g.page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.page.get()));
    QScrollBar* bar = g.page->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.page->isRowBuilt(299); }));
    bar->setValue(0);
    const int startOfBlock = 6 * 32; // the first row of a block in the middle
    ASSERT_FALSE(g.page->isRowBuilt(startOfBlock - 1));
    g.page->rowAt(startOfBlock)->widthPicker()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(g.page->isRowBuilt(startOfBlock - 1));
    EXPECT_EQ(QApplication::focusWidget(), g.row(startOfBlock - 1)->removeButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), g.row(startOfBlock)->widthPicker());
}

namespace {

QStringList focusNames(const LatAccessibleEvents& events)
{
    QStringList names;
    for (const LatAccessibleEvents::Event& e : events.of(QAccessible::Focus))
        names << e.name;
    return names;
}

} // namespace

// A choice on a focused picker, by the arrows or from its menu, has a screen reader read the
// picker again (a new object, which it doesn't ignore) with its new value in words; the focus
// stays on the picker.
TEST(AppRulesPage, AChoiceIsReadAgainWithTheNewValue)
{
    PageFixture f({AppRule("org.example.Editor", "Editor", RuleAction::width(0.5), true, 0.5)});
    f.reduceMotion->setOn(true);
    f.show();
    f.page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.page.get()));
    AppRuleRow* row = f.row(0);
    LatAccessibleEvents events;
    const struct
    {
        AppRulePicker* picker;
        std::function<void()> choose;
        const char* name;
        const char* value;
    } cases[] = {
        {row->widthPicker(), [&] { QTest::keyClick(row->widthPicker(), Qt::Key_Down); }, "Width for Editor",
         "Width two thirds"},
        {row->heightPicker(), [&] { QTest::keyClick(row->heightPicker(), Qt::Key_End); }, "Height for Editor",
         "Three quarters"},
        {row->widthPicker(), [&] { pick(row->widthPicker(), "Full width"); }, "Width for Editor", "Full width"},
        {row->heightPicker(), [&] { pick(row->heightPicker(), "⅓"); }, "Height for Editor", "One third"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        c.picker->setFocus(Qt::TabFocusReason);
        const QAccessible::Id before = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(c.picker));
        events.clear();
        c.choose();
        const auto focus = events.of(QAccessible::Focus);
        ASSERT_FALSE(focus.isEmpty());
        EXPECT_EQ(focus.last().object, c.picker);
        EXPECT_NE(focus.last().id, before);
        EXPECT_EQ(focus.last().name, c.name);
        EXPECT_EQ(focus.last().value, c.value);
        EXPECT_TRUE(focus.last().focused);
        EXPECT_EQ(QApplication::focusWidget(), c.picker);
    }
    EXPECT_EQ(f.rules()[0], AppRule("org.example.Editor", "Editor", RuleAction::width(1.0), true, 0.33));
}

// Removing a rule from the keyboard says what went and leaves the focus on the next rule's
// remove button, else the one before, else on Add App, without a stop on anything between
// (a focused control that fades out would hand the focus on by itself); with the fade and
// without it.
TEST(AppRulesPage, RemovingFromTheKeyboardSaysWhatWentAndMovesTheFocusOn)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "fading");
        PageFixture f({AppRule("org.example.Calc", "Calculator", RuleAction::float_()),
                       AppRule("org.example.Editor", "Editor", RuleAction::width(0.66), true),
                       AppRule("org.example.Term", "Terminal", RuleAction::width(0.5))});
        f.reduceMotion->setOn(reduce);
        f.show();
        f.page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.page.get()));
        LatAccessibleEvents events;
        const struct
        {
            const char* removed;
            const char* focus;
        } steps[] = {
            {"Editor", "Remove rule for Terminal"},
            {"Terminal", "Remove rule for Calculator"},
            {"Calculator", "Add App"},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.removed);
            AppRuleRemoveButton* button = nullptr;
            for (AppRuleRow* row : f.page->rows()) {
                if (row->rule().appName == step.removed)
                    button = row->removeButton();
            }
            ASSERT_NE(button, nullptr);
            button->setFocus(Qt::TabFocusReason);
            events.clear();
            QTest::keyClick(button, Qt::Key_Space);
            EXPECT_EQ(events.announcements(), QStringList{QString("Removed %1").arg(step.removed)});
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->accessibleName(), step.focus);
            EXPECT_EQ(focusNames(events), QStringList{step.focus});
        }
        EXPECT_TRUE(f.rules().isEmpty());
    }
}

// The Add App menu opens on its first app, so the keyboard and a screen reader start there;
// the app chosen gets a row, which takes the focus, and the addition is said.
TEST(AppRulesPage, AddingFromTheKeyboardStartsOnTheFirstAppAndEndsOnItsRow)
{
    PageFixture f({AppRule("org.example.Calc", "Calculator", RuleAction::float_())});
    f.running->apps = {app(903, "org.example.Mail", "Mail"), app(904, "org.example.Atlas", "Atlas")};
    f.show();
    f.page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.page.get()));
    LatAccessibleEvents events;
    AddAppRuleMenu* button = f.page->addMenu();
    button->setFocus(Qt::TabFocusReason);
    events.clear();
    QTest::keyClick(button, Qt::Key_Return);
    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->text(), "Atlas");
    EXPECT_EQ(focusNames(events).value(0), "Atlas");

    events.clear();
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_EQ(f.rules().size(), 2);
    EXPECT_EQ(f.rules()[1].appName, "Mail");
    EXPECT_TRUE(events.waitForAnnouncement("Added Mail"));
    EXPECT_EQ(events.announcements(), QStringList{"Added Mail"});
    AppRuleRow* added = f.row(1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), added->widthPicker());
    const auto focus = events.of(QAccessible::Focus);
    ASSERT_FALSE(focus.isEmpty());
    EXPECT_EQ(focus.last().object, added->widthPicker());
    EXPECT_EQ(focus.last().name, "Width for Mail");
    EXPECT_EQ(focus.last().value, "Float");
}

// Nothing a screen reader reads on the page, empty or with every kind of row, has a glyph it
// would read by the symbol's name: the fractions are words.
TEST(AppRulesPage, NothingAScreenReaderReadsHasGlyphs)
{
    const QString glyphs = QStringLiteral("⌃⌥⌘⇧←→↑↓⚠¼⅓½⅔¾");
    const QList<QList<AppRule>> pages = {
        {},
        {AppRule("org.example.Calc", "Calculator", RuleAction::float_()),
         AppRule("org.example.Editor", "Editor", RuleAction::width(0.66), true, 0.25),
         AppRule("org.example.Term", "Terminal", RuleAction::width(0.5), true, 0.75),
         AppRule("org.example.Mail", "Mail", RuleAction::width(1.0), false)},
    };
    for (const QList<AppRule>& rules : pages) {
        SCOPED_TRACE(rules.size());
        PageFixture f(rules);
        f.show();
        const QStringList texts = latAccessibleTexts(QAccessible::queryAccessibleInterface(f.page.get()));
        EXPECT_GT(texts.size(), 4);
        for (const QString& text : texts) {
            for (const QChar glyph : glyphs)
                EXPECT_FALSE(text.contains(glyph)) << qPrintable(text);
        }
    }
}

namespace {

QStringList* capturedMessages = nullptr;

void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (capturedMessages)
        capturedMessages->append(message);
}

} // namespace

// A list rebuilt while the focus is in a row further down: moving that row hands the focus on
// for a moment and the page scrolls to it, which must not build the block under way a second
// time (Qt refused the second layout with a warning and the block's rows were laid out by the
// wrong one). Every row stands once in its block, and the focus comes back to where it was.
TEST(AppRulesPage, AScrollDuringARebuildBuildsEachBlockOnce)
{
    PageFixture f(manyFloatingRules(100));
    f.show(560, 600);
    f.page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.page.get()));
    f.row(0)->widthPicker()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 2 * 60 + 1; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, f.row(60)->removeButton());

    QStringList messages;
    capturedMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    // Two new rules at once: the list is built anew, the rows kept.
    f.store.update([](LatSettings& s) {
        s.appRules.append(AppRule("new1", "New 1", RuleAction::float_()));
        s.appRules.append(AppRule("new2", "New 2", RuleAction::float_()));
    });
    qInstallMessageHandler(previous);
    capturedMessages = nullptr;
    for (const QString& message : messages)
        EXPECT_FALSE(message.contains("already has a layout")) << qPrintable(message);

    EXPECT_EQ(QApplication::focusWidget(), focus);
    QSet<AppRuleRow*> seen;
    for (qsizetype i = 0; i < f.page->rows().size(); ++i) {
        AppRuleRow* row = f.page->rows()[i];
        if (!row)
            continue;
        EXPECT_FALSE(seen.contains(row)) << i;
        seen.insert(row);
        ASSERT_NE(row->parentWidget()->layout(), nullptr);
        EXPECT_GE(row->parentWidget()->layout()->indexOf(row), 0) << i;
    }
    EXPECT_EQ(f.row(60)->removeButton(), focus);
}

namespace {

// Rules of the three kinds a row can be (float; a width; stacked at a height), in turn.
AppRule mixedRule(int i, const QString& id = {})
{
    const QString bundleId = id.isEmpty() ? QString("id%1").arg(i) : id;
    const QString name = QString("App %1").arg(i);
    switch (i % 3) {
    case 0: return AppRule(bundleId, name, RuleAction::float_());
    case 1: return AppRule(bundleId, name, RuleAction::width(0.5));
    default: return AppRule(bundleId, name, RuleAction::width(1.0), true, 0.5);
    }
}

// The list that holds the rows' blocks.
QWidget* listOf(const AppRulesSettingsView& page)
{
    AppRuleRow* row = page.rows().value(0);
    return row ? row->parentWidget()->parentWidget() : nullptr;
}

// Whether the list comes to the height its blocks take (a change of height reaches the scroll
// area over a few posted layout requests).
bool listSettles(QWidget* list)
{
    return list && QTest::qWaitFor([&] { return list->height() == list->heightForWidth(list->width()); });
}

} // namespace

// A long list costs what shows: the list holds widgets, and a screen reader objects, only for
// the few blocks built around the viewport (no empty stand-ins for the thousands of rules
// further down), and still scrolls as far as all its rows take.
TEST(AppRulesPage, ALongListHoldsOnlyTheBlocksBuiltAroundTheViewport)
{
    QList<AppRule> rules;
    for (int i = 0; i < 5000; ++i)
        rules << mixedRule(i);
    PageFixture f(rules);
    f.show(560, 600);
    QWidget* list = listOf(*f.page);
    ASSERT_NE(list, nullptr);
    const auto expectOnlyBuiltBlocks = [&] {
        const QList<QWidget*> blocks = list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        EXPECT_LE(blocks.size(), 8);
        for (const QWidget* block : blocks) {
            EXPECT_FALSE(block->findChildren<AppRuleRow*>(Qt::FindDirectChildrenOnly).isEmpty());
        }
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->childCount(), blocks.size());
        for (int i = 0; i < iface->childCount(); ++i) {
            EXPECT_GT(iface->child(i)->childCount(), 0) << "no empty group for a screen reader to walk into";
        }
    };
    expectOnlyBuiltBlocks();
    QScrollBar* bar = f.page->scrollArea()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 4990 * f.row(0)->height()) << "the page is as tall as all its rows";

    ASSERT_TRUE(listSettles(list));
    bar->setValue(bar->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.page->isRowBuilt(4999) && onScreen(*f.page, f.row(4999)); }));
    EXPECT_EQ(f.row(4999)->rule(), rules[4999]);
    expectOnlyBuiltBlocks();
}

// A change of the order cuts the list into new blocks: the old ones leave the list at once, so a
// screen reader walking it right after finds no hidden leftovers, and the list itself keeps its
// place.
TEST(AppRulesPage, AReorderedListHoldsOnlyItsNewBlocks)
{
    QList<AppRule> rules;
    for (int i = 0; i < 200; ++i)
        rules << mixedRule(i);
    PageFixture f(rules);
    f.show(560, 600);
    QWidget* list = listOf(*f.page);
    ASSERT_NE(list, nullptr);

    const QList<AppRule> reversed(rules.crbegin(), rules.crend());
    f.store.update([&](LatSettings& s) { s.appRules = reversed; });
    ASSERT_NE(f.row(0), nullptr);
    EXPECT_EQ(f.row(0)->rule(), reversed[0]);
    EXPECT_EQ(listOf(*f.page), list);
    const QList<QWidget*> blocks = list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(blocks.isEmpty());
    for (const QWidget* block : blocks) {
        EXPECT_TRUE(block->isVisibleTo(list));
        EXPECT_FALSE(block->findChildren<AppRuleRow*>(Qt::FindDirectChildrenOnly).isEmpty());
    }
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->childCount(), blocks.size());
}

namespace {

// A row's Tab stops in the order they show: the width picker and the remove button, then the
// stacking switch and the height picker while they show.
QList<QWidget*> tabStopsOf(AppRuleRow* row)
{
    QList<QWidget*> stops = {row->widthPicker(), row->removeButton()};
    if (RuleChoice::from(row->rule().action) == RuleChoice::float_)
        return stops; // the detail lines aren't made
    if (row->stackRow()->isVisibleTo(row))
        stops << row->stackRow()->toggle();
    if (row->heightRow()->isVisibleTo(row))
        stops << row->heightPicker();
    return stops;
}

// Walks Tab from the Add App button over every row: empty when it meets each row's controls in
// the rows' order, else where it strayed first.
QString strayTab(PageFixture& f)
{
    f.page->addMenu()->setFocus(Qt::TabFocusReason);
    for (qsizetype r = 0; r < f.page->rows().size(); ++r) {
        QList<QWidget*> stops;
        for (int k = 0;; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (k == 0) {
                // The first Tab into a row not built builds its block.
                AppRuleRow* row = f.row(int(r));
                if (!row)
                    return QString("row %1 was not built when Tab went on").arg(r);
                stops = tabStopsOf(row);
            }
            QWidget* focus = QApplication::focusWidget();
            if (focus != stops[k]) {
                const auto at = std::find_if(f.page->rows().cbegin(), f.page->rows().cend(),
                                             [&](AppRuleRow* row) { return row && focus && row->isAncestorOf(focus); });
                return QString("Tab stop %1 of row %2 is %3 (in row %4)")
                    .arg(k)
                    .arg(r)
                    .arg(focus ? focus->metaObject()->className() : "nothing")
                    .arg(at == f.page->rows().cend() ? -1 : at - f.page->rows().cbegin());
            }
            if (k + 1 == stops.size())
                break;
        }
    }
    return {};
}

} // namespace

// From Add App, Tab meets the rows' controls in the order the rows show, whatever order their
// blocks were built in: on the first load, after a change of the order, after one rule added and
// one removed, after scrolling to the end (the blocks in between are built as Tab reaches them),
// with blocks built above ones built before, and with a row's stacking and height lines made
// after the row was placed.
TEST(AppRulesPage, TabFromAddAppMeetsTheRowsInTheirOrder)
{
    QList<AppRule> rules;
    for (int i = 0; i < 96; ++i)
        rules << mixedRule(i);
    const auto scrollToEnd = [](PageFixture& f) {
        QScrollBar* bar = f.page->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        return QTest::qWaitFor([&] { return f.page->isRowBuilt(f.page->rows().size() - 1); });
    };
    const struct
    {
        const char* name;
        std::function<bool(PageFixture&)> before;
    } cases[] = {
        {"first load", [](PageFixture&) { return true; }},
        {"a reorder",
         [&](PageFixture& f) {
             f.store.update([&](LatSettings& s) { s.appRules = QList<AppRule>(rules.crbegin(), rules.crend()); });
             return f.page->isRowBuilt(0);
         }},
        {"scrolled to the end", scrollToEnd},
        {"one rule added and one removed",
         [](PageFixture& f) {
             f.reduceMotion->setOn(true);
             f.store.update([](LatSettings& s) { s.appRules.insert(1, mixedRule(1, "added")); });
             f.page->removeRules("id4");
             return f.row(1)->rule().bundleId == "added" && f.row(5)->rule().bundleId == "id5";
         }},
        {"a row turned to a width, its details made late",
         [](PageFixture& f) {
             f.store.update([](LatSettings& s) { s.appRules[0].action = RuleAction::width(0.5); });
             return f.row(0)->stackRow()->isVisibleTo(f.row(0));
         }},
        {"built above built blocks",
         [&](PageFixture& f) {
             // New rules throughout while the end shows: the end's blocks are built first,
             // then the ones above them as the page scrolls back up.
             if (!scrollToEnd(f))
                 return false;
             QList<AppRule> renamed;
             for (int i = 0; i < rules.size(); ++i)
                 renamed << mixedRule(i, QString("new%1").arg(i));
             f.store.update([&](LatSettings& s) { s.appRules = renamed; });
             if (f.page->isRowBuilt(0) || !f.page->isRowBuilt(renamed.size() - 1))
                 return false;
             f.page->scrollArea()->verticalScrollBar()->setValue(0);
             return QTest::qWaitFor([&] { return f.page->isRowBuilt(0); });
         }},
    };
    for (const auto& c : cases) {
        PageFixture f(rules);
        f.show(560, 500);
        f.page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.page.get())) << c.name;
        ASSERT_TRUE(c.before(f)) << c.name;
        const QString stray = strayTab(f);
        EXPECT_TRUE(stray.isEmpty()) << c.name << ": " << qPrintable(stray);
    }
}

// Changes anywhere in a long list, each a few rules at most (in a block built or not), or one
// of another setting: every row built stands for the rule at its index and shows the values
// of the first rule with its identifier, only the first has no divider, the Add App menu
// leaves out exactly the identifiers with a rule, and the estimated heights of the blocks not
// built stay exact (building every row at the end moves nothing).
TEST(AppRulesPage, ChangesAnywhereKeepTheRowsInStepWithTheRules)
{
    QList<AppRule> rules;
    for (int i = 0; i < 300; ++i)
        rules << mixedRule(i);
    rules[290] = mixedRule(291, "id10"); // a second rule for an identifier far above
    PageFixture f(rules);
    f.reduceMotion->setOn(true);
    f.running->apps = {app(900, "id3", "Three"), app(901, "id150", "One fifty"), app(902, "fresh", "Fresh")};
    f.show(560, 600);
    QScrollBar* bar = f.page->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum()); // the end built too, the middle not
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.page->isRowBuilt(299); }));
    bar->setValue(0);
    ASSERT_FALSE(f.page->isRowBuilt(150));

    const auto expectInStep = [&] {
        const QList<AppRule> stored = f.rules();
        ASSERT_EQ(f.page->rows().size(), stored.size());
        QSet<QString> ids;
        for (qsizetype i = 0; i < stored.size(); ++i) {
            ids.insert(stored[i].bundleId);
            AppRuleRow* row = f.page->rows()[i];
            if (!row)
                continue;
            SCOPED_TRACE(i);
            EXPECT_EQ(row->rule(), stored[i]);
            const auto first = std::find_if(stored.cbegin(), stored.cend(),
                                            [&](const AppRule& r) { return r.bundleId == stored[i].bundleId; });
            EXPECT_EQ(row->widthPicker()->currentIndex(), int(RuleChoice::from(first->action)));
            EXPECT_EQ(row->divider()->isHidden(), i == 0);
        }
        QStringList offered;
        for (const AddAppRuleMenu::Candidate& c : f.page->addMenu()->candidates())
            offered << c.bundleId;
        QStringList expected;
        for (const QString id : {"fresh", "id150", "id3"}) {
            if (!ids.contains(id))
                expected << id;
        }
        offered.sort();
        EXPECT_EQ(offered, expected);
    };

    const auto firstOfShared = [](const LatSettings& s) {
        for (qsizetype i = 0; i < s.appRules.size(); ++i) {
            if (s.appRules[i].bundleId == "id10")
                return i;
        }
        return qsizetype(-1);
    };
    struct Edit
    {
        const char* what;
        std::function<void(LatSettings&)> change;
    };
    const QList<Edit> edits = {
        {"a width changed in a block not built",
         [](LatSettings& s) { s.appRules[100].action = RuleAction::width(0.5); }},
        {"a row made stacked on screen", [](LatSettings& s) { s.appRules[4].setStacks(true); }},
        {"a rule gone from a block not built", [](LatSettings& s) { s.appRules.removeAt(150); }},
        {"a rule gone on screen", [](LatSettings& s) { s.appRules.removeAt(3); }},
        {"the first rule gone", [](LatSettings& s) { s.appRules.removeAt(0); }},
        {"a rule put in the middle", [](LatSettings& s) { s.appRules.insert(200, mixedRule(1000)); }},
        {"a rule put first", [](LatSettings& s) { s.appRules.insert(0, mixedRule(1001)); }},
        {"a rule put last", [](LatSettings& s) { s.appRules.append(mixedRule(1002)); }},
        {"the first of two rules with one identifier changed",
         [&](LatSettings& s) { s.appRules[firstOfShared(s)].action = RuleAction::width(0.66); }},
        {"another setting", [](LatSettings& s) { s.swipeEnabled = !s.swipeEnabled; }},
        {"the first of two rules with one identifier gone",
         [&](LatSettings& s) { s.appRules.removeAt(firstOfShared(s)); }},
        {"two rules changing places", [](LatSettings& s) { s.appRules.swapItemsAt(20, 120); }},
        {"a name changed", [](LatSettings& s) { s.appRules[1].appName = "Renamed"; }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const QList<AppRuleRow*> before = f.page->rows();
        f.store.update(edit.change);
        expectInStep();
        if (QString(edit.what) == "another setting") {
            EXPECT_EQ(f.page->rows(), before);
        }
    }

    ASSERT_TRUE(listSettles(listOf(*f.page)));
    const int extent = bar->maximum();
    for (qsizetype i = 0; i < f.page->rows().size(); ++i) {
        ASSERT_NE(f.page->rowAt(i), nullptr);
    }
    ASSERT_TRUE(listSettles(listOf(*f.page)));
    EXPECT_EQ(bar->maximum(), extent) << "the blocks not built stood in at their rows' height";
    expectInStep();
}
