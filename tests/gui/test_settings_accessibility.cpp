// The settings window family to a screen reader, over Qt's accessibility interfaces: the
// windows' roles, the shortcut editor in the application's tree and what it tells while it has
// the focus, the names and states of the pickers, chips and switches, and closing About from
// the keyboard.
#include "Core/App/LatWindowId.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Feedback/LatFeedbackWindow.h"
#include "Kit/LatCheckBox.h"
#include "Kit/LatSegmentedPicker.h"
#include "Kit/LatWindowRouter.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "SettingsWindow/AboutWindow.h"
#include "SettingsWindow/GesturesPage.h"
#include "SettingsWindow/LayoutPage.h"
#include "SettingsWindow/SettingsChip.h"
#include "SettingsWindow/SettingsRootView.h"
#include "SettingsWindow/SettingsWindow.h"
#include "SettingsWindow/ShortcutEditor.h"
#include "SettingsWindow/ShortcutEditorPopup.h"
#include "SettingsWindow/ShortcutsSettingsView.h"
#include "test_kit_support.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The action id the shortcut tests open the editor for; its editor dialog is named "Focus left",
// and its current keys are read back in the recorder box's description.
const QString focusLeft = QStringLiteral("window_focus_west");

// Returns whatever interface Qt's accessibility layer provides for the object, or null when it has
// none, so callers assert on the result before using it.
QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// Whether `target` is reached walking down from `from` (children only, as a screen reader
// walks the tree).
bool reaches(QAccessibleInterface* from, QObject* target, int depth = 0)
{
    // A null child ends that branch, and the depth cap of 40 bounds the recursion, so a very deep
    // or looping tree ends as "not reached" instead of running on.
    if (!from || depth > 40)
        return false;
    // Compares the wrapped objects, not the interfaces, so the match holds whichever interface
    // instance wraps the target.
    if (from->object() == target)
        return true;
    // Depth-first over the children in order, following only child links and never parent links,
    // so a widget counts as reached only if walking down from `from` actually exposes it.
    for (int i = 0; i < from->childCount(); ++i) {
        if (reaches(from->child(i), target, depth + 1))
            return true;
    }
    return false;
}

// The settings window as the router opens it, on a section.
struct SettingsWindow
{
    // The navigation selection is set before the window opens, so the root view comes up on that
    // section's page; the window is registered before opening because the router opens windows by
    // id.
    explicit SettingsWindow(SettingsSection section)
    {
        LatSettingsNavigation::shared().setSelection(section);
        LatWindowRouter::shared().registerWindow(latSettingsWindow());
        root = static_cast<SettingsRootView*>(LatWindowRouter::shared().open(LatWindowId::settings));
        // Waiting until the window is active lets the focus settle, so tests that read focusWidget
        // or focused states see what a user would.
        EXPECT_TRUE(QTest::qWaitForWindowActive(root));
    }
    // Returns null when the root's current page is not a `Page`; every caller asserts on that.
    template <class Page>
    Page* page() const
    {
        return qobject_cast<Page*>(root->page());
    }

    // Members are initialized before the constructor body runs, so this fake is already in place
    // when the settings window opens, and it lasts as long as the struct.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion{true};
    SettingsRootView* root = nullptr;
};

} // namespace

// Windows

TEST(SettingsAccessibility, WindowsAreFramesOrDialogsNamedByTheirTitles)
{
    // Each case pairs a window's registration factory with its id and the role and name a screen
    // reader should get.
    struct Case
    {
        std::function<LatWindowFactory()> factory;
        QString id;
        QAccessible::Role role;
        QString name;
    };
    const Case cases[] = {
        {latSettingsWindow, LatWindowId::settings, QAccessible::Window, "Settings"},
        {latAboutWindow, LatWindowId::about, QAccessible::Dialog, "About Lattimo"},
        {latFeedbackWindow, LatWindowId::feedback, QAccessible::Dialog, "Send feedback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        // Each window is registered just before it is opened by its id.
        LatWindowRouter::shared().registerWindow(c.factory());
        QWidget* window = LatWindowRouter::shared().open(c.id);
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QAccessibleInterface* iface = accessible(window);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        // One of the application's windows to a screen reader.
        QAccessibleInterface* app = accessible(qApp);
        // Becomes true if any child of the application's interface wraps this window; with the
        // parent check below, the window is linked to the application in both directions.
        bool listed = false;
        for (int i = 0; i < app->childCount(); ++i)
            listed = listed || app->child(i)->object() == window;
        EXPECT_TRUE(listed);
        EXPECT_EQ(iface->parent(), app);
    }

    // Inside another widget the root view is only a part of it.
    QWidget host;
    // With a parent the root view is not a top-level window, so it is expected to report Client
    // rather than Window; `host` deletes it.
    auto* embedded = new SettingsRootView(&host);
    EXPECT_EQ(accessible(embedded)->role(), QAccessible::Client);
}

TEST(SettingsAccessibility, ShortcutEditorIsADialogInItsWindowsTree)
{
    SettingsWindow w(SettingsSection::shortcuts);
    auto* page = w.page<ShortcutsSettingsView>();
    ASSERT_TRUE(page);
    QAccessibleInterface* window = accessible(w.root);
    // Counted before opening, so the popup can be shown to add exactly one child, placed last.
    const int ownChildren = window->childCount();

    page->openEditor(focusLeft);
    ShortcutEditorPopup* popup = page->editorPopup();
    ASSERT_TRUE(popup && popup->isVisible());
    QAccessibleInterface* dialog = accessible(popup);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), "Focus left");
    // Its window's last child, and the window its parent: reached from the application down.
    EXPECT_EQ(dialog->parent(), window);
    ASSERT_EQ(window->childCount(), ownChildren + 1);
    EXPECT_EQ(window->child(ownChildren), dialog);
    EXPECT_EQ(window->indexOfChild(dialog), ownChildren);
    // Walking down from the application proves the popup and its recorder box can be found through
    // the tree, and not only through the parent link of the popup's interface.
    EXPECT_TRUE(reaches(accessible(qApp), popup));
    EXPECT_TRUE(reaches(accessible(qApp), popup->editor()->recorderBox()));
    // The focus starts on the recorder box, inside the dialog.
    EXPECT_EQ(QApplication::focusWidget(), popup->editor()->recorderBox());
    EXPECT_TRUE(accessible(popup->editor()->recorderBox())->state().focused);

    // Closed, it is gone from the tree.
    page->closeEditor();
    // After closing, the count returns to its value from before the editor opened.
    EXPECT_EQ(window->childCount(), ownChildren);
}

TEST(SettingsAccessibility, ShortcutEditorTellsWhatAppearsUnderTheFocusedBox)
{
    SettingsWindow w(SettingsSection::shortcuts);
    auto* page = w.page<ShortcutsSettingsView>();
    ASSERT_TRUE(page);
    page->openEditor(focusLeft);
    ShortcutEditor* editor = page->editorPopup()->editor();
    ShortcutRecorderBox* box = editor->recorderBox();
    QAccessibleInterface* iface = accessible(box);
    // Re-reads the description on each call, so each step checks the box's text as it is at that
    // moment.
    const auto description = [&] { return iface->text(QAccessible::Description); };

    // On opening: the focus on the box, which says the shortcut and what to do.
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(iface->text(QAccessible::Name), "Focus left");
    EXPECT_EQ(description(), "Control Option H or Control Option Left Arrow. Click the box, then press the keys you "
                             "want to use.");

    struct Step
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString description;
    };
    const QString recording = QString::fromUtf8("Press the new shortcut… Your Lattimo shortcuts are paused while you "
                                                "record. Press Esc to stop.");
    const QString needsModifier = "Add Control, Option or Command so the shortcut doesn't get in the way of typing.";
    // The problem sentence sits between the recording prompt and the note that shortcuts are
    // paused, so this expected text is `recording` with `needsModifier` inserted after the prompt.
    const QString withProblem = QString::fromUtf8("Press the new shortcut… ") + needsModifier
                                + " Your Lattimo shortcuts are paused while you record. Press Esc to stop.";
    const Qt::KeyboardModifiers ctrlAltShift = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    // The steps run in order and depend on one another: Space starts recording, A and then B (no
    // modifier) both show the same problem, Control+Option+Shift+H clashes with "Move left" and
    // ends recording, and Space records again, leaving the clash out of the description.
    const Step steps[] = {
        {"Space starts recording", Qt::Key_Space, {}, recording},
        {"a key without a modifier", Qt::Key_A, {}, withProblem},
        {"the same problem again", Qt::Key_B, {}, withProblem},
        {"a combination that clashes", Qt::Key_H, ctrlAltShift,
         QString::fromUtf8("Control Option Shift H. Already used by “Move left”. Click the box, then press the keys "
                           "you want to use.")},
        {"recording again leaves the clash of the keys it replaces out", Qt::Key_Space, {}, recording},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Sends a press and a release straight to the box, whichever widget has the focus.
        QTest::keyClick(box, step.key, step.mods);
        // What the box is read as when the focus comes back to it (what is told as it happens
        // is in test_settings_shortcuts_accessibility).
        EXPECT_EQ(description(), step.description);
        EXPECT_EQ(QApplication::focusWidget(), box) << "the focus stays on the box";
    }

    // The lines themselves: static texts with the glyphs in words.
    ASSERT_EQ(editor->conflictLines().size(), 1);
    QAccessibleInterface* line = accessible(editor->conflictLines().first());
    EXPECT_EQ(line->role(), QAccessible::StaticText);
    EXPECT_EQ(line->text(QAccessible::Name), QString::fromUtf8("Already used by “Move left”."));
    EXPECT_EQ(line->childCount(), 0);
    // The spoken form of the modifier hint must equal the sentence already expected inside
    // `withProblem`.
    EXPECT_EQ(ShortcutEditor::spokenText(ShortcutEditor::needsModifierText()), needsModifier);
}

// Names and states

TEST(SettingsAccessibility, CyclePresetChipsAreCheckBoxesAndNewWidthChipsRadioButtons)
{
    // The store is set before the window opens, so the page builds its chips from these three
    // presets and this default width.
    LatSettingsStore::shared().update([](LatSettings& s) {
        s.presetColumnWidths = {0.5, 0.66, 1.0};
        s.defaultColumnWidth = 0.5;
    });
    SettingsWindow w(SettingsSection::layout);
    auto* page = w.page<LayoutPage>();
    ASSERT_TRUE(page);
    // The labels are listed in the order of `presetChips()`, one per chip.
    const QStringList labels{"¼", "⅓", "½", "⅔", "¾", "90%", "Full"};
    int checked = 0;
    for (int i = 0; i < page->presetChips().size(); ++i) {
        SettingsChip* chip = page->presetChips()[i];
        QAccessibleInterface* iface = accessible(chip);
        EXPECT_EQ(iface->role(), QAccessible::CheckBox);
        EXPECT_EQ(iface->text(QAccessible::Name), labels[i]);
        EXPECT_TRUE(iface->state().checkable);
        // The presets 0.5, 0.66 and 1.0 match the chips "½", "⅔" and "Full", so three chips are
        // expected to report checked.
        checked += iface->state().checked ? 1 : 0;
        EXPECT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    }
    EXPECT_EQ(checked, 3) << "three presets, three checked boxes";
    EXPECT_EQ(accessible(page->presetChips()[2]->parentWidget())->role(), QAccessible::Grouping);
    EXPECT_EQ(accessible(page->presetChips()[2]->parentWidget())->text(QAccessible::Name), "Cycle width presets");

    // The screen reader's toggle acts as a click: "¼" joins the presets.
    accessible(page->presetChips()[0])->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(LatSettingsStore::shared().settings().presetColumnWidths, (QList<double>{0.25, 0.5, 0.66, 1.0}));
    EXPECT_TRUE(accessible(page->presetChips()[0])->state().checked);

    // "New window width" chooses one: radio buttons, one checked.
    checked = 0;
    // Only one chip should be checked, the one for the default width of 0.5 set above.
    for (SettingsChip* chip : page->defaultWidthChips()) {
        EXPECT_EQ(accessible(chip)->role(), QAccessible::RadioButton);
        checked += accessible(chip)->state().checked ? 1 : 0;
    }
    EXPECT_EQ(checked, 1);
}

TEST(SettingsAccessibility, ModKeyChoicesAreNamedInWordsWithTheGlyphsOnScreen)
{
    SettingsWindow w(SettingsSection::shortcuts);
    auto* page = w.page<ShortcutsSettingsView>();
    ASSERT_TRUE(page);
    LatSegmentedPicker* picker = page->modPicker();
    QAccessibleInterface* group = accessible(picker);
    EXPECT_EQ(group->text(QAccessible::Name), "Mod key");
    // The glyphs and the words share an index: segment i shows glyphs[i] and is read as words[i].
    const QStringList glyphs{"⌥", "⌃⌥", "⌘⌥"};
    const QStringList words{"Option", "Control Option", "Command Option"};
    ASSERT_EQ(group->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(picker->segmentText(i), glyphs[i]) << "the glyphs on screen";
        EXPECT_EQ(group->child(i)->role(), QAccessible::RadioButton);
        EXPECT_EQ(group->child(i)->text(QAccessible::Name), words[i]);
    }
}

TEST(SettingsAccessibility, ScrollWheelModifierIsNamedByItsLabelWithTheChoiceAsValue)
{
    // Set before the page is built, so the picker opens showing the Command choice.
    LatSettingsStore::shared().update([](LatSettings& s) { s.scrollModifier = "cmd"; });
    SettingsWindow w(SettingsSection::gestures);
    auto* page = w.page<GesturesPage>();
    ASSERT_TRUE(page);
    QComboBox* popUp = page->modifierPicker();
    QAccessibleInterface* iface = accessible(popUp);
    EXPECT_EQ(iface->role(), QAccessible::ComboBox);
    EXPECT_EQ(iface->text(QAccessible::Name), "Scroll wheel modifier");
    // The choice in words; the glyphs stay on screen.
    EXPECT_EQ(iface->text(QAccessible::Value), "Command");
    EXPECT_EQ(iface->text(QAccessible::Description), "Without it, the scroll wheel scrolls as usual");
    EXPECT_TRUE(iface->state().expandable);
    // Its items are its child, a list with one entry per choice.
    ASSERT_EQ(iface->childCount(), 1);
    EXPECT_EQ(iface->child(0)->childCount(), popUp->count());
    EXPECT_EQ(iface->child(0)->parent(), iface);

    // Changing the store while the page is open must update the value a screen reader reads, with
    // the name left unchanged.
    LatSettingsStore::shared().update([](LatSettings& s) { s.scrollModifier = "ctrl"; });
    EXPECT_EQ(iface->text(QAccessible::Value), "Control");
    EXPECT_EQ(iface->text(QAccessible::Name), "Scroll wheel modifier");
}

TEST(SettingsAccessibility, SwitchesAndCheckBoxesAreCheckable)
{
    SettingsWindow w(SettingsSection::layout);
    auto* page = w.page<LayoutPage>();
    ASSERT_TRUE(page);
    const QList<SettingsSwitch*> switches = page->findChildren<SettingsSwitch*>();
    ASSERT_FALSE(switches.isEmpty());
    // A standalone check box, never shown, tested together with the page's switches because it too
    // must read as a checkable CheckBox.
    LatCheckBox box(QStringLiteral("Include diagnostics"));
    QList<QAbstractButton*> buttons(switches.begin(), switches.end());
    buttons << &box;
    for (QAbstractButton* button : buttons) {
        QAccessibleInterface* iface = accessible(button);
        SCOPED_TRACE(iface->text(QAccessible::Name).toStdString());
        EXPECT_EQ(iface->role(), QAccessible::CheckBox);
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
        EXPECT_TRUE(iface->state().checkable);
        EXPECT_EQ(bool(iface->state().checked), button->isChecked());
        // Toggled in code rather than clicked; the state read again must follow the button.
        button->setChecked(!button->isChecked());
        EXPECT_EQ(bool(iface->state().checked), button->isChecked());
    }
}

// Keys

TEST(SettingsAccessibility, AboutClosesOnEscapeAndTheDesktopsCloseKeys)
{
    LatWindowRouter::shared().registerWindow(latAboutWindow());
    QList<QKeySequence> keys{QKeySequence(Qt::Key_Escape)};
    // Escape plus the platform's Close bindings; the assert below makes sure Ctrl+W (Qt's CTRL) is
    // among them, so the loop covers it.
    keys << QKeySequence::keyBindings(QKeySequence::Close);
    ASSERT_TRUE(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)));
    for (const QKeySequence& sequence : keys) {
        SCOPED_TRACE(sequence.toString().toStdString());
        // The window is opened again on each pass, because the previous key hid it.
        QWidget* about = LatWindowRouter::shared().open(LatWindowId::about);
        ASSERT_TRUE(QTest::qWaitForWindowActive(about));
        QTest::keySequence(about, sequence);
        // The window may hide on a later turn of the event loop, so the test waits up to five
        // seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !about->isVisible(); }, 5000));
        // The router still holds the same widget, so the next open shows this instance again.
        EXPECT_EQ(LatWindowRouter::shared().window(LatWindowId::about), about) << "closing only hides it";
    }
}

TEST(SettingsAccessibility, FeedbackClosesOnTheDesktopsCloseKeysToo)
{
    LatWindowRouter::shared().registerWindow(latFeedbackWindow());
    QWidget* feedback = LatWindowRouter::shared().open(LatWindowId::feedback);
    ASSERT_TRUE(QTest::qWaitForWindowActive(feedback));
    // Only the Close shortcut is sent here.
    QTest::keySequence(feedback, QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !feedback->isVisible(); }, 5000));
}
