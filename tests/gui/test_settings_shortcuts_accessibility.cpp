// The Shortcuts page and its editor as a screen reader hears them: what opening the editor
// tells (the dialog and its box, not the settings window again), what recording tells as it
// happens (the box read again, the problem and clash lines announced), the buttons that need
// their action to make sense, and no key glyph anywhere a reader reads.
#include "Core/App/LatWindowId.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatWindowRouter.h"
#include "Platform/fake/FakePreferenceDomains.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsRootView.h"
#include "SettingsWindow/SettingsWindow.h"
#include "SettingsWindow/ShortcutEditor.h"
#include "SettingsWindow/ShortcutEditorPopup.h"
#include "SettingsWindow/ShortcutsSettingsView.h"
#include "support/LatAccessibleEvents.h"
#include "test_kit_support.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

const QString focusLeft = QStringLiteral("window_focus_west");

QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// The settings window as the router opens it, on the Shortcuts page.
struct ShortcutsWindow
{
    ShortcutsWindow()
    {
        LatSettingsNavigation::shared().setSelection(SettingsSection::shortcuts);
        LatWindowRouter::shared().registerWindow(latSettingsWindow());
        root = static_cast<SettingsRootView*>(LatWindowRouter::shared().open(LatWindowId::settings));
        EXPECT_TRUE(QTest::qWaitForWindowActive(root));
        page = qobject_cast<ShortcutsSettingsView*>(root->page());
    }

    // Opens an action's editor the way the keyboard does (Return on its combinations) and waits
    // until the popup is the window with the keyboard.
    ShortcutEditor* openByKeyboard(const QString& id)
    {
        ShortcutCombosButton* button = page->combosButton(id);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        ShortcutEditorPopup* popup = page->editorPopup();
        EXPECT_TRUE(popup && popup->isVisible());
        if (!popup)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == popup->windowHandle(); }));
        return popup->editor();
    }

    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion{true};
    SettingsRootView* root = nullptr;
    ShortcutsSettingsView* page = nullptr;
};

// Key glyphs, arrows, the warning sign and the menu-path chevron: a screen reader spells them
// out by their Unicode names, or says nothing.
const QRegularExpression& glyphs()
{
    static const QRegularExpression re(QStringLiteral("[\u2190-\u21FF\u2300-\u23FF\u26A0\u203A]"));
    return re;
}

// Every name, description and value under `iface` that holds a glyph, as "role name: text".
void collectGlyphs(QAccessibleInterface* iface, QStringList& found, int depth = 0)
{
    if (!iface || depth > 40)
        return;
    for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        const QString text = iface->text(t);
        if (text.contains(glyphs()))
            found << QStringLiteral("%1 %2: %3").arg(iface->role()).arg(iface->text(QAccessible::Name), text);
    }
    for (int i = 0; i < iface->childCount(); ++i)
        collectGlyphs(iface->child(i), found, depth + 1);
}

QStringList glyphsUnder(QObject* object)
{
    QStringList found;
    collectGlyphs(accessible(object), found);
    return found;
}

// What a reader was told since `events` was cleared, focus reads and announcements alike.
QStringList toldTexts(const LatAccessibleEvents& events) { return events.focusReads() + events.announcements(); }

} // namespace

// Opening the editor moves the focus into a dialog named after the action, onto its box, and
// nothing tells the settings window as if it had been activated again (a reader would say
// "Settings frame" over the editor). The box reads as one element: the dialog's own reading
// doesn't repeat the keys the box says.
TEST(SettingsShortcutsAccessibility, OpeningTheEditorSaysTheDialogAndItsBoxOnly)
{
    ShortcutsWindow w;
    ASSERT_TRUE(w.page);
    LatAccessibleEvents events;
    ShortcutEditor* editor = w.openByKeyboard(focusLeft);
    ASSERT_TRUE(editor);
    ShortcutRecorderBox* box = editor->recorderBox();

    EXPECT_EQ(QApplication::focusWidget(), box);
    ASSERT_FALSE(events.of(QAccessible::Focus).isEmpty());
    const LatAccessibleEvents::Event focus = events.of(QAccessible::Focus).last();
    EXPECT_EQ(focus.object, box);
    EXPECT_EQ(focus.role, QAccessible::Button);
    EXPECT_EQ(focus.name, "Focus left");
    EXPECT_EQ(focus.description,
              "Control Option H or Control Option Left Arrow. Click the box, then press the keys you want to use.");
    QAccessibleInterface* dialog = accessible(w.page->editorPopup());
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), "Focus left");
    EXPECT_EQ(accessible(box)->childCount(), 0);
    EXPECT_TRUE(accessible(box)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    for (const LatAccessibleEvents::Event& e : events.of(QAccessible::StateChanged))
        EXPECT_NE(e.object, w.root) << "the settings window told as (in)active while its editor opened";

    // The reader's press starts a recording as a click does.
    accessible(box)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(editor->isRecording());
    editor->stopRecording();
}

// Each step of a recording is told when it happens, with the focus kept on the box: a box that
// shows something else is read again as a new object (its name, then what it shows and the
// lines under it), a line that appears while the box still shows the same is announced, and
// the same problem a second time is announced again.
TEST(SettingsShortcutsAccessibility, RecordingIsToldAsItHappens)
{
    // The system has "Move left a space" on ⌃⌥G here.
    LatScopedFake<LatPreferenceDomainsService, FakePreferenceDomains> domains;
    QJsonObject record{{"enabled", true},
                       {"value", QJsonObject{{"parameters", QJsonArray{65535, 5, 0x40000 | 0x80000}}}}};
    domains->set("com.apple.symbolichotkeys", "AppleSymbolicHotKeys", QJsonObject{{"79", record}});
    ShortcutsWindow w;
    ASSERT_TRUE(w.page);
    ShortcutEditor* editor = w.openByKeyboard(focusLeft);
    ASSERT_TRUE(editor);
    ShortcutRecorderBox* box = editor->recorderBox();

    const QString hint = "Click the box, then press the keys you want to use.";
    const QString recording = QString::fromUtf8("Focus left | Press the new shortcut… Your Lattimo shortcuts are "
                                                "paused while you record. Press Esc to stop.");
    const QString needsModifier = "Add Control, Option or Command so the shortcut doesn't get in the way of typing.";
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    struct Step
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QStringList told; // focus reads, then announcements
    };
    const Step steps[] = {
        {"Space starts recording", Qt::Key_Space, {}, {recording}},
        {"a key without a modifier", Qt::Key_A, {}, {needsModifier}},
        {"the same problem again", Qt::Key_B, {}, {needsModifier}},
        {"a modifier alone says nothing", Qt::Key_Control, Qt::ControlModifier, {}},
        {"a combination another action uses",
         Qt::Key_C,
         ctrlAlt,
         {QString::fromUtf8("Focus left | Control Option C. Already used by “Center window”. ") + hint}},
        {"Return records again", Qt::Key_Return, {}, {recording}},
        {"Esc steps back to the recorded keys",
         Qt::Key_Escape,
         {},
         {QString::fromUtf8("Focus left | Control Option C. Already used by “Center window”. ") + hint}},
        {"Space records again", Qt::Key_Space, {}, {recording}},
        {"a system shortcut",
         Qt::Key_G,
         ctrlAlt,
         {QString::fromUtf8("Focus left | Control Option G. macOS uses this for “Move left a space”. One of them may "
                            "stop working; you can change it in System Settings, Keyboard, Keyboard Shortcuts. ")
          + hint}},
        {"Space records again", Qt::Key_Space, {}, {recording}},
        {"an arrow, in words",
         Qt::Key_Right,
         ctrlAlt | Qt::ShiftModifier,
         {QString::fromUtf8("Focus left | Control Option Shift Right Arrow. Already used by “Move right”. ") + hint}},
    };
    LatAccessibleEvents events;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        events.clear();
        QTest::keyClick(box, step.key, step.mods);
        EXPECT_EQ(toldTexts(events), step.told);
        EXPECT_EQ(QApplication::focusWidget(), box) << "the focus stays on the box";
        for (const LatAccessibleEvents::Event& e : events.of(QAccessible::Focus)) {
            EXPECT_EQ(e.object, box);
            EXPECT_TRUE(e.focused);
        }
        // Announced from the settings window, which outlives the editor's popup.
        for (const LatAccessibleEvents::Event& e : events.of(QAccessible::ObjectShow)) {
            if (e.role == QAccessible::Notification) {
                EXPECT_EQ(qobject_cast<QWidget*>(e.object)->window(), w.root);
            }
        }
    }

    // Closed while recording: the recording ends, and the box that goes isn't read again.
    QTest::keyClick(box, Qt::Key_Space);
    ASSERT_TRUE(editor->isRecording());
    events.clear();
    w.page->closeEditor();
    EXPECT_EQ(ShortcutRecordingSession::activeCount(), 0);
    for (const LatAccessibleEvents::Event& e : events.of(QAccessible::Focus))
        EXPECT_NE(e.object, box);
    EXPECT_EQ(events.announcements(), QStringList());
}

// A clash that comes while the focus is on another control of the editor (the settings changed
// elsewhere) is announced; one that goes says nothing.
TEST(SettingsShortcutsAccessibility, AClashThatAppearsAwayFromTheBoxIsAnnounced)
{
    ShortcutsWindow w;
    ASSERT_TRUE(w.page);
    ShortcutEditor* editor = w.openByKeyboard(focusLeft);
    ASSERT_TRUE(editor);
    QTest::keyClick(editor->recorderBox(), Qt::Key_Space);
    QTest::keyClick(editor->recorderBox(), Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(editor->recorded(), (LatKeyCombo{true, true, false, false, "y"}));
    ASSERT_TRUE(editor->conflictLines().isEmpty());
    editor->cancelButton()->setFocus(Qt::TabFocusReason);

    LatAccessibleEvents events;
    const QString centerWindow = QStringLiteral("window_center");
    LatSettingsStore::shared().update([&](LatSettings& s) {
        LatShortcuts::set({LatKeyCombo{true, true, false, false, "y"}}, centerWindow, s);
    });
    EXPECT_EQ(events.announcements(), QStringList{QString::fromUtf8("Already used by “Center window”.")});
    EXPECT_EQ(QApplication::focusWidget(), editor->cancelButton());

    events.clear();
    LatSettingsStore::shared().update([&](LatSettings& s) { LatShortcuts::reset(centerWindow, s); });
    EXPECT_TRUE(editor->conflictLines().isEmpty());
    EXPECT_TRUE(toldTexts(events).isEmpty());
}

// The editor's Turn Off and Reset say which action they act on; what they show stays short.
TEST(SettingsShortcutsAccessibility, EditorButtonsNameTheirAction)
{
    LatSettingsStore::shared().update([](LatSettings& s) {
        LatShortcuts::set({LatKeyCombo{true, true, false, false, "y"}}, focusLeft, s);
    });
    ShortcutsWindow w;
    ASSERT_TRUE(w.page);
    ShortcutEditor* editor = w.openByKeyboard(focusLeft);
    ASSERT_TRUE(editor);
    struct Case
    {
        SettingsPillButton* button;
        QString shown;
        QString name;
    };
    const Case cases[] = {
        {editor->turnOffButton(), "Turn Off", QString::fromUtf8("Turn Off “Focus left”")},
        {editor->resetButton(), "Reset", QString::fromUtf8("Reset “Focus left”")},
        {editor->cancelButton(), "Cancel", "Cancel"},
        {editor->primaryButton(), "Save", "Save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(c.button->text(), c.shown);
        EXPECT_EQ(accessible(c.button)->role(), QAccessible::Button);
        EXPECT_EQ(accessible(c.button)->text(QAccessible::Name), c.name);
    }

    // Tabbing there reads the name with its action.
    LatAccessibleEvents events;
    editor->turnOffButton()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(events.focusReads(), QStringList{QString::fromUtf8("Turn Off “Focus left”")});
}

// Nothing a reader reads on the page or in the editor holds a key glyph, in every state that
// shows one on screen: the modifier picker, the up-and-down switch and the Focus footer, the
// workspace rows, canvas-dimmed rows, and the editor idle, recording, with a problem, with a
// clash, with a system clash; and nothing told along the way does either.
TEST(SettingsShortcutsAccessibility, NoGlyphIsRead)
{
    LatScopedFake<LatPreferenceDomainsService, FakePreferenceDomains> domains;
    QJsonObject record{{"enabled", true},
                       {"value", QJsonObject{{"parameters", QJsonArray{65535, 5, 0x40000 | 0x80000}}}}};
    domains->set("com.apple.symbolichotkeys", "AppleSymbolicHotKeys", QJsonObject{{"79", record}});
    LatSettingsStore::shared().update([](LatSettings& s) {
        s.virtualWorkspacesEnabled = true;
        s.virtualWorkspaceCount = 4;
        s.setUpDownMovesBetweenRows(true);
    });
    ShortcutsWindow w;
    ASSERT_TRUE(w.page);
    // The glyphs are on screen, so the walk below has something to find.
    ASSERT_TRUE(w.page->upDownRow()->title().contains(QString::fromUtf8("↑")));
    ASSERT_TRUE(w.page->group("Focus")->footer().contains(QString::fromUtf8("↑")));
    EXPECT_EQ(accessible(w.page->upDownRow()->toggle())->text(QAccessible::Name),
              "Up Arrow and Down Arrow move between rows");

    LatAccessibleEvents events;
    EXPECT_EQ(glyphsUnder(w.root), QStringList()) << "the page";
    ShortcutEditor* editor = w.openByKeyboard(focusLeft);
    ASSERT_TRUE(editor);
    ShortcutRecorderBox* box = editor->recorderBox();
    EXPECT_EQ(glyphsUnder(w.root), QStringList()) << "the editor";

    struct Step
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const Step steps[] = {
        {"recording", Qt::Key_Space, {}},
        {"a problem", Qt::Key_A, {}},
        {"a clash on an arrow", Qt::Key_Right, ctrlAlt | Qt::ShiftModifier},
        {"recording again", Qt::Key_Space, {}},
        {"a system clash", Qt::Key_G, ctrlAlt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        QTest::keyClick(box, step.key, step.mods);
        EXPECT_EQ(glyphsUnder(w.root), QStringList());
    }
    EXPECT_EQ(editor->conflictLines().size(), 1);

    // Canvas dims the column-only rows and names them so; workspaces off.
    w.page->closeEditor();
    LatSettingsStore::shared().update([](LatSettings& s) {
        s.setLayoutMode(LatSettings::LayoutMode::canvas);
        s.virtualWorkspacesEnabled = false;
    });
    EXPECT_EQ(glyphsUnder(w.root), QStringList()) << "canvas";

    for (const QString& told : toldTexts(events))
        EXPECT_FALSE(told.contains(glyphs())) << told.toStdString();
}
