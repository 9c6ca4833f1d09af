/*
 * Drives the shortcuts settings page and its editor popup in a real shown window, and checks what
 * they draw, what they expose to accessibility and what they write to settings.json and
 * engine.toml. The helpers at the top read both files only after flushing the store's background
 * writes, and pull out the [bindings] table of engine.toml line by line. ShownPage writes
 * engine.toml from the current settings, starts the config writer observing, and puts the page in
 * a window beside a line edit. Tests then change settings through the shared store, or press keys
 * and click through QTest, and check the widgets and files. The editor has to be opened and its
 * box clicked before key presses are recorded, and recording empties the bindings table until it
 * ends.
 */
#include "Core/App/LatApplication.h"
#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/KeyCombo.h"
#include "Kit/LatSegmentedPicker.h"
#include "Kit/LatSurface.h"
#include "Kit/ShortcutCombos.h"
#include "LatAppDelegate.h"
#include "Platform/fake/FakeDesktopShortcuts.h"
#include "Platform/fake/FakePreferenceDomains.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/ShortcutEditor.h"
#include "SettingsWindow/ShortcutEditorPopup.h"
#include "SettingsWindow/ShortcutsSettingsView.h"
#include "support/LatPixels.h"
#include "test_kit_support.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every helper and test here goes through this one shared store, so a setting a test changes is
// still in place for the next case unless that case resets it, as EditorButtonsWrite does with
// resetAll.
LatSettingsStore& store() { return LatSettingsStore::shared(); }

// Action ids. Each serves both as a key of shortcutOverrides and as the left-hand side of a line
// in engine.toml's [bindings] table; hasBinding looks for "id = " at the start of a line, and
// TurnOffOthersAndSaveEmptiesBoth expects the line window_focus_west = "ctrl + alt + shift - h".
const QString focusLeft = QStringLiteral("window_focus_west");
const QString focusRight = QStringLiteral("window_focus_east");
const QString moveLeft = QStringLiteral("window_swap_west");
const QString cycleWidth = QStringLiteral("window_resize");

// Flushes first so the bytes include every update made so far. A file that can't be opened reads
// as an empty QByteArray, so a missing file and an empty one compare equal.
QByteArray readFile(const QString& path)
{
    LatSettingsStore::flushWrites(); // the files are written in the background
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QByteArray settingsBytes() { return readFile(LatPaths::settingsFile()); }
// QJsonDocument::fromJson gives a null document for empty or invalid bytes, and object() on that
// is an empty object, so a missing settings.json reads as {}.
QJsonObject settingsObject() { return QJsonDocument::fromJson(settingsBytes()).object(); }
// Used alongside the bytes. A page that wrote back identical contents would leave the bytes equal,
// but the modification time would show the write.
QDateTime settingsTime()
{
    LatSettingsStore::flushWrites(); // the files are written in the background
    return QFileInfo(LatPaths::settingsFile()).lastModified();
}

// A hand-edited settings.json: the current settings with `edits` laid over them, read back.
void handEdit(const QJsonObject& edits)
{
    QJsonObject object = QJsonDocument::fromJson(*store().settings().encode()).object();
    for (auto it = edits.begin(); it != edits.end(); ++it)
        object.insert(it.key(), it.value());
    // Flushing before writing keeps a queued background write from landing afterwards and
    // replacing the hand edit.
    LatSettingsStore::flushWrites(); // the files are written in the background
    QFile f(LatPaths::settingsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(object).toJson());
    f.close();
    store().reload();
}

// The lines of engine.toml's [bindings] table.
QStringList bindingLines()
{
    // Returns the lines between the table's header and the next header, blank lines dropped. The
    // header is searched with a newline on both sides, so a [bindings] on the file's very first
    // line would not be found.
    const QString text = QString::fromUtf8(readFile(LatPaths::engineConfigFile()));
    const qsizetype start = text.indexOf(QLatin1String("\n[bindings]\n"));
    // A table that is missing gives a sentinel line rather than an empty list, so checks such as
    // bindingLines().isEmpty() fail when the table is gone instead of passing as if recording had
    // emptied it.
    if (start < 0)
        return {QStringLiteral("<no bindings table>")};
    QStringList lines;
    // 12 is the length of "\n[bindings]\n": one newline, ten characters of header, one newline.
    // The text after the header is split on newlines, and the first line that starts with '[' ends
    // the table.
    for (const QString& line : text.mid(start + 12).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('[')))
            break;
        lines << line;
    }
    return lines;
}
bool hasBinding(const QString& id)
{
    const QStringList lines = bindingLines();
    // The " = " suffix makes the match exact, so a longer id that begins with the same text does
    // not count as this action's binding.
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(id + " = "); });
}

// Fields in the order ctrl, alt, cmd, shift, key. For example, combo(true, true, false, true, "h")
// is the ⌃⌥⇧H that the TurnOffOthers test gives to "Focus right". Key names are lower case, as the
// editor records them ("leftarrow", "f5").
LatKeyCombo combo(bool ctrl, bool alt, bool cmd, bool shift, const char* key) { return {ctrl, alt, cmd, shift, key}; }

// Puts a combination list in the form the button draws it. Off tokens become "Off" and every other
// token keeps its text, so the default "Focus left" reads {"⌃", "⌥", "+", "H", "or", "←"}.
QStringList pieceTexts(const QList<LatKeyComboToken>& pieces)
{
    QStringList texts;
    for (const LatKeyComboToken& p : pieces)
        texts << (p.kind == LatKeyComboToken::Kind::off ? QStringLiteral("Off") : p.text);
    return texts;
}
// Reads through the page's own button for the action, so the result is what the page currently
// shows, not what the store holds.
QStringList shownCombos(ShortcutsSettingsView* page, const QString& id)
{
    return pieceTexts(ShortcutCombos::pieces(page->combosButton(id)->combosView()->combos()));
}

// The page alone in a window, shown and active; engine.toml written and followed.
struct ShownPage
{
    // The default 640 × 760 fits the page; Pictures passes much taller sizes so the whole column
    // is laid out. engine.toml is written from the current settings before observing starts, so
    // the bindings table exists before a test reads it.
    explicit ShownPage(QSize size = {640, 760})
    {
        LatConfigWriter::shared().write(store().settings());
        LatConfigWriter::shared().startObserving();
        latWindowBackground(&window);
        // The layout, page and line edit all belong to the window and are destroyed with it at the
        // end of each test or loop iteration.
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new ShortcutsSettingsView;
        layout->addWidget(page);
        // A plain text field beside the page, so tests can see whether a key reaches an ordinary
        // widget while recording and again after it ends.
        lineEdit = new QLineEdit;
        layout->addWidget(lineEdit);
        window.resize(size);
        window.show();
        window.activateWindow();
        // Keyboard tests need the window active; otherwise QTest key clicks can go nowhere.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Opens through the page's own entry point, as a click on the row would. The EXPECT records a
    // missing or hidden popup, and callers ASSERT on the returned editor, which is null when there
    // is no popup.
    ShortcutEditor* open(const QString& id)
    {
        page->openEditor(id);
        ShortcutEditorPopup* popup = page->editorPopup();
        EXPECT_TRUE(popup && popup->isVisible());
        return popup ? popup->editor() : nullptr;
    }

    // Members are built in declaration order, so reduce motion is already on when the page is
    // created and no cross-fade runs unless a test switches it off. The fake is also destroyed
    // after the window.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion{true};
    QWidget window;
    ShortcutsSettingsView* page;
    QLineEdit* lineEdit;
};

// Keys pressed into the editor the way the keyboard delivers them (through the recording's
// filter, shortcut override first).
void press(ShortcutEditor* editor, Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    // Clicks are sent to the recorder box, so a key goes where the editor listens while recording,
    // not to whatever widget has focus.
    QTest::keyClick(editor->recorderBox(), key, mods);
}

// A left click on the box is what starts a recording; tests ASSERT isRecording() after it before
// pressing keys.
void clickRecorder(ShortcutEditor* editor) { QTest::mouseClick(editor->recorderBox(), Qt::LeftButton); }

} // namespace

// Page

TEST(SettingsShortcuts, DerivedTexts)
{
    // Expected keys for a workspace count. A count of one or less, including zero and negative
    // numbers, gives only "1". Counts 2 to 9 give "1", "…", and the count. Anything above 9, up to
    // the largest qint64, stops at 9.
    struct RangeCase
    {
        qint64 count;
        QStringList keys;
    };
    const RangeCase ranges[] = {
        {1, {"1"}},
        {0, {"1"}},
        {-3, {"1"}},
        {2, {"1", "\u2026", "2"}},
        {4, {"1", "\u2026", "4"}},
        {9, {"1", "\u2026", "9"}},
        {12, {"1", "\u2026", "9"}},
        {std::numeric_limits<qint64>::max(), {"1", "\u2026", "9"}},
    };
    for (const RangeCase& c : ranges)
        EXPECT_EQ(ShortcutsSettingsView::workspaceRange(c.count), c.keys) << c.count;

    const QStringList titles{"Focus", "Move", "Size", "Windows", "Stacks"};
    // Each known group's title is its own name; any other name, shown by "Anything", falls back to
    // "Stacks".
    for (const QString& name : LatShortcuts::groups())
        EXPECT_EQ(ShortcutsSettingsView::groupTitle(name), name);
    EXPECT_EQ(ShortcutsSettingsView::groupTitle("Anything"), "Stacks");

    // The long footer appears only when workspaces are on and up/down switching is unset or on; an
    // unset value counts as on. Every other pairing in the table below gives the short one.
    const QString longFooter = "\u2191 and \u2193 go to the window above or below in a stack. At the top or bottom of "
                               "a stack, or when a window isn't in one, they go to the row above or below.";
    const QString shortFooter = "\u2191 and \u2193 go to the window above or below in a stack.";
    struct FooterCase
    {
        std::optional<bool> upDown;
        bool workspaces;
        QString footer;
    };
    const FooterCase footers[] = {
        {std::nullopt, true, longFooter}, {true, true, longFooter},           {false, true, shortFooter},
        {true, false, shortFooter},       {std::nullopt, false, shortFooter},
    };
    for (const FooterCase& c : footers) {
        // A default-constructed LatSettings with only the two fields under test set, so
        // focusFooter is checked apart from the store.
        LatSettings s;
        s.focusVerticalSwitchesWorkspace = c.upDown;
        s.virtualWorkspacesEnabled = c.workspaces;
        EXPECT_EQ(ShortcutsSettingsView::focusFooter(s), c.footer);
    }
}

TEST(SettingsShortcuts, FollowsChangesMadeElsewhereWithoutWriting)
{
    // Captured inside the settingsChanged handler, at the moment the store reports a change, so
    // they are the files as the change itself left them, before the page has reacted.
    QByteArray bytesAtChange;
    QDateTime timeAtChange;
    int changes = 0;
    // The probe is the connection's context object, so the lambda and its references to these
    // locals are disconnected when the test returns.
    QObject probe;
    QObject::connect(&store(), &LatSettingsStore::settingsChanged, &probe, [&] {
        bytesAtChange = settingsBytes();
        timeAtChange = settingsTime();
        ++changes;
    });
    ShownPage p;
    ShortcutsSettingsView* page = p.page;
    // Fails at once if an earlier test left overrides behind, since every case below starts from
    // "no changes" on screen.
    ASSERT_FALSE(page->changedRow()->isVisibleTo(page));
    EXPECT_EQ(shownCombos(page, focusLeft), QStringList({"\u2303", "\u2325", "+", "H", "or", "\u2190"}));

    struct Change
    {
        const char* name;
        std::function<void()> make;
        std::function<bool()> shown;
    };
    // Each entry changes the settings the way another window or program would, by updating the
    // store, or in one case by editing the file. The second function checks that the page shows
    // the new state.
    const Change changesElsewhere[] = {
        {"empty override table",
         [] { store().update([](LatSettings& s) { s.shortcutOverrides = LatSettings::ShortcutOverrides(); }); },
         [&] { return page->changedRow()->isVisibleTo(page) && page->actionRow(focusLeft)->badge().isEmpty(); }},
        {"an action turned off", [] { store().update([](LatSettings& s) { LatShortcuts::turnOff(focusLeft, s); }); },
         [&] {
             // A turned-off action shows only "Off", and its row is marked Changed.
             return shownCombos(page, focusLeft) == QStringList{"Off"}
                    && page->actionRow(focusLeft)->badge() == "Changed";
         }},
        {"command and option", [] { store().update([](LatSettings& s) { s.modKey = LatSettings::ModKey::cmdAlt; }); },
         [&] {
             // Actions list their modifiers in glyph order, the workspace rows in the set's own.
             return page->modPicker()->currentIndex() == 2
                    && shownCombos(page, focusRight) == QStringList({"\u2325", "\u2318", "+", "L", "or", "\u2192"})
                    && shownCombos(page, focusLeft) == QStringList{"Off"}
                    && pieceTexts(KeyCombo::pieces("\u2318\u2325", false, {"1", "\u2026", "4"})).first() == "\u2318"
                    && page->goToWorkspaceRow()->trailing()->accessibleName().startsWith("Command Option");
         }},
        {"canvas layout", [] { store().update([](LatSettings& s) { s.layout = LatSettings::LayoutMode::canvas; }); },
         [&] {
             // In Canvas layout, Cycle width stays enabled, gets a note in its title, and is drawn
             // at 0.45 opacity, while other rows keep full opacity and their plain titles.
             SettingsRow* row = page->actionRow(cycleWidth);
             return row->title() == "Cycle width (not used in Canvas)" && row->isEnabled()
                    && ShortcutsSettingsView::drawnOpacity(row) == 0.45
                    && page->actionRow(focusLeft)->title() == "Focus left"
                    && ShortcutsSettingsView::drawnOpacity(page->actionRow(focusLeft)) == 1;
         }},
        {"workspaces off", [] { store().update([](LatSettings& s) { s.virtualWorkspacesEnabled = false; }); },
         [&] {
             // Without workspaces, the up/down switch is disabled with a badge, it and the
             // workspaces group are dimmed, and the Focus footer falls back to the short form.
             return !page->upDownRow()->isEnabled() && page->upDownRow()->badge() == "Needs workspaces"
                    && ShortcutsSettingsView::drawnOpacity(page->upDownRow()) == 0.45
                    && ShortcutsSettingsView::drawnOpacity(page->workspacesGroup()) == 0.45
                    && page->group("Focus")->footer().endsWith("in a stack.");
         }},
        {"workspaces on, twelve of them",
         [] {
             store().update([](LatSettings& s) {
                 s.virtualWorkspacesEnabled = true;
                 s.virtualWorkspaceCount = 12;
             });
         },
         [&] {
             // With twelve workspaces, the spoken name of the go-to row stops at 9, matching
             // workspaceRange.
             return page->upDownRow()->isEnabled() && page->upDownRow()->badge().isEmpty()
                    && ShortcutsSettingsView::drawnOpacity(page->workspacesGroup()) == 1
                    && page->goToWorkspaceRow()->trailing()->accessibleName() == "Command Option 1 to 9"
                    && page->group("Focus")->footer().endsWith("row above or below.");
         }},
        {"hand-edited: one workspace",
         [] {
             // Goes through handEdit, so the change arrives by reload(). With a single workspace
             // the row names one key, so the spoken text ends "Shift 1" with no range.
             handEdit({{"virtualWorkspaceCount", 1}});
         },
         [&] { return page->moveToWorkspaceRow()->trailing()->accessibleName().endsWith("Shift 1"); }},
        {"reset elsewhere", [] { store().update([](LatSettings& s) { LatShortcuts::resetAll(s); }); },
         [&] {
             return !page->changedRow()->isVisibleTo(page) && page->actionRow(focusLeft)->badge().isEmpty()
                    && shownCombos(page, focusLeft).contains("H");
         }},
    };
    // The cases run in order on the same page, so each builds on the state the one before it left.
    for (const Change& c : changesElsewhere) {
        SCOPED_TRACE(c.name);
        const int before = changes;
        c.make();
        // The store's own change must be the only one. If the page wrote settings back in answer,
        // a second settingsChanged would come in the same call.
        EXPECT_EQ(changes, before + 1) << "the page answered the change with one of its own";
        EXPECT_TRUE(c.shown());
        // Lets anything the page queued in answer run before checking that neither the bytes nor
        // the modification time of settings.json moved past what the change left.
        QCoreApplication::processEvents();
        EXPECT_EQ(settingsBytes(), bytesAtChange);
        EXPECT_EQ(settingsTime(), timeAtChange);
    }
}

TEST(SettingsShortcuts, ANewModifierSetOrOverrideTableEasesThePageIn)
{
    ShownPage p;
    auto cover = [&] {
        // The cross-fade cover is looked up by object name among the column's direct children
        // only, so a widget of the same name deeper in the page is not taken for it.
        return p.page->column()->findChild<QWidget*>(QStringLiteral("settingsCrossFade"), Qt::FindDirectChildrenOnly);
    };
    // Motion is turned on here, since ShownPage starts with reduce motion on.
    p.reduceMotion->setOn(false);
    // Flipping swipe changes a setting the page doesn't show, and must not start a cross-fade.
    store().update([](LatSettings& s) { s.swipeEnabled = !s.swipeEnabled; });
    EXPECT_EQ(cover(), nullptr) << "other settings change nothing here";

    const std::function<void(LatSettings&)> changes[] = {
        [](LatSettings& s) { s.modKey = LatSettings::ModKey::cmdAlt; },
        [](LatSettings& s) { LatShortcuts::turnOff(QStringLiteral("window_focus_west"), s); },
        [](LatSettings& s) { LatShortcuts::resetAll(s); },
    };
    // The modifier set, the override table being created, and its removal by resetAll each put a
    // cover up during the store update itself. The cover ignores the mouse, so clicks reach the
    // page while it fades, and it is gone within five seconds.
    for (const auto& change : changes) {
        store().update(change);
        ASSERT_NE(cover(), nullptr);
        EXPECT_TRUE(cover()->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_TRUE(QTest::qWaitFor([&] { return cover() == nullptr; }, 5000)) << "it fades out and goes";
    }

    p.reduceMotion->setOn(true);
    // With reduce motion back on, a modifier change puts up no cover at all.
    store().update([](LatSettings& s) { s.modKey = LatSettings::ModKey::alt; });
    EXPECT_EQ(cover(), nullptr) << "under reduce motion the page changes at once";
}

TEST(SettingsShortcuts, EachControlWritesItsOneField)
{
    ShownPage p;
    ShortcutsSettingsView* page = p.page;
    // Makes sure settings.json exists with content, so "before" is a real object and the
    // comparison below has fields to compare.
    store().update([](LatSettings& s) { s.virtualWorkspaceCount = 5; }); // settings.json exists
    struct Case
    {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> act;
        const char* key;
        QJsonValue stored; // Undefined: the key is gone
    };
    const Case cases[] = {
        {"option only", [] {},
         [&] { QTest::mouseClick(page->modPicker(), Qt::LeftButton, {}, page->modPicker()->segmentRect(0).center()); },
         "modKey", "alt"},
        {"switch never set shows on; off stores false", [] {},
         [&] {
             // The up/down switch shows on when the field has never been set; one click stores an
             // explicit false.
             ASSERT_TRUE(page->upDownRow()->toggle()->isChecked());
             page->upDownRow()->toggle()->click();
         },
         "focusVerticalSwitchesWorkspace", false},
        {"Reset All, also of an empty table",
         [] { store().update([](LatSettings& s) { s.shortcutOverrides = LatSettings::ShortcutOverrides(); }); },
         [&] { page->resetAllButton()->click(); }, "shortcutOverrides", QJsonValue(QJsonValue::Undefined)},
        {"Reset All", [] { store().update([](LatSettings& s) { LatShortcuts::turnOff(moveLeft, s); }); },
         [&] { page->resetAllButton()->click(); }, "shortcutOverrides", QJsonValue(QJsonValue::Undefined)},
    };
    // Reads the whole file before and after each action, then drops the expected key from both.
    // Any other difference means the control wrote more than its one field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        QJsonObject before = settingsObject();
        c.act();
        QJsonObject after = settingsObject();
        // QJsonObject::value gives Undefined for a missing key, so an Undefined expectation checks
        // that Reset All removed shortcutOverrides entirely, even when it was only an empty table.
        EXPECT_EQ(after.value(c.key), c.stored);
        after.remove(c.key);
        before.remove(c.key);
        EXPECT_EQ(after, before);
    }
    // After Reset All, no overrides remain, so the Changed row is hidden.
    EXPECT_FALSE(page->changedRow()->isVisibleTo(page));
}

TEST(SettingsShortcuts, ControlsReachableAndNamed)
{
    ShownPage p;
    ShortcutsSettingsView* page = p.page;
    // Clearing the overrides leaves every action on its defaults, which the expected descriptions
    // below spell out.
    store().update([](LatSettings& s) { s.shortcutOverrides = LatSettings::ShortcutOverrides(); });

    struct Case
    {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
        QString description;
    };
    const Case cases[] = {
        {page->resetAllButton(), QAccessible::Button, "Reset All", {}},
        {page->combosButton(focusLeft), QAccessible::Button, "Focus left",
         "Control Option H or Control Option Left Arrow"},
        {page->combosButton(cycleWidth), QAccessible::Button, "Cycle width", "Control Option R"},
        {page->upDownRow()->toggle(), QAccessible::CheckBox, "Up Arrow and Down Arrow move between rows", {}},
    };
    // The description is checked only when one is given. Every control must take Tab focus;
    // focusPolicy is masked because StrongFocus also includes the TabFocus bit.
    for (const Case& c : cases) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        if (!c.description.isEmpty()) {
            EXPECT_EQ(iface->text(QAccessible::Description), c.description);
        }
        EXPECT_EQ(c.widget->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << qPrintable(c.name);
    }
    EXPECT_EQ(page->combosButton(focusLeft)->toolTip(), "Change shortcut");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->modPicker())->text(QAccessible::Name), "Mod key");

    // Tab reaches an action's combinations; Space and Return open its editor.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        // Each key is tried from a fresh focus on the button, and the editor is closed again so
        // the next key opens it anew.
        page->combosButton(cycleWidth)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(page->combosButton(cycleWidth), key);
        ASSERT_EQ(page->editing(), cycleWidth);
        page->closeEditor();
        EXPECT_EQ(page->editing(), std::nullopt);
    }
}

TEST(SettingsShortcuts, OneEditorAtATime)
{
    ShownPage p;
    ShortcutsSettingsView* page = p.page;
    // Counts visible editor popups among every top-level widget of the application, not only the
    // page's, so a second popup from any source would show up.
    auto visiblePopups = [] {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            count += qobject_cast<ShortcutEditorPopup*>(w) && w->isVisible() ? 1 : 0;
        return count;
    };
    // Counts only transitions to off, so a start of recording adds nothing.
    int recordingEnds = 0;
    QPointer<ShortcutEditor> first = p.open(focusLeft);
    ASSERT_TRUE(first);
    QObject::connect(first, &ShortcutEditor::recordingChanged, [&](bool on) { recordingEnds += on ? 0 : 1; });
    QPointer<ShortcutEditorPopup> popup = page->editorPopup();
    clickRecorder(first);
    ASSERT_TRUE(first->isRecording());
    // A recording holds a pause on the engine bindings.
    EXPECT_TRUE(LatConfigWriter::shared().pausesBindings());

    // B opens while A records: A stops recording and goes, and the same popup shows B's editor
    // beside B's row. A second popup would be closed by the first one's late deactivation.
    QTest::mouseClick(page->combosButton(moveLeft), Qt::LeftButton);
    // One click on another action ended the first recording, removed the pause, and reused the
    // same popup, now with exactly one editor placed beside the new row.
    EXPECT_EQ(recordingEnds, 1);
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(page->editing(), moveLeft);
    ASSERT_TRUE(popup);
    EXPECT_EQ(page->editorPopup(), popup.data());
    EXPECT_TRUE(popup->isVisible());
    ASSERT_TRUE(popup->editor());
    EXPECT_EQ(popup->editor()->action().id, moveLeft);
    EXPECT_EQ(popup->findChildren<ShortcutEditor*>().size(), 1);
    EXPECT_EQ(visiblePopups(), 1);
    EXPECT_FALSE(LatConfigWriter::shared().pausesBindings());
    const ShortcutCombosButton* row = page->combosButton(moveLeft);
    // The row's rectangle in global coordinates, which is the anchor the popup is placed against.
    const QRect anchor(row->mapToGlobal(QPoint(0, 0)), row->size());
    const QRect available = popup->screen()->availableGeometry();
    EXPECT_EQ(popup->geometry(), ShortcutEditorPopup::placement(anchor, popup->size(), available));
    EXPECT_TRUE(available.contains(popup->geometry()));

    // Whatever the swap left to do later (the old editor's deletion, late events) keeps B open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->editorPopup(), popup.data());
    EXPECT_TRUE(popup && popup->isVisible());
    EXPECT_EQ(page->editing(), moveLeft);

    // Opened from the page itself too, the popup and its one editor follow the newest action.
    ShortcutEditor* third = p.open(cycleWidth);
    ASSERT_TRUE(third);
    EXPECT_EQ(page->editorPopup(), popup.data());
    EXPECT_EQ(third->action().id, cycleWidth);
    EXPECT_EQ(popup->findChildren<ShortcutEditor*>().size(), 1);
    EXPECT_EQ(visiblePopups(), 1);

    // A click outside closes it, and the popup goes.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, -20));
    if (popup && popup->isVisible())
        popup->close(); // platforms that don't route the outside click to the popup
    // Waits for the popup to be deleted, not just hidden. Afterwards the page reports no action
    // being edited and no popup.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }));
    EXPECT_EQ(page->editing(), std::nullopt);
    EXPECT_EQ(page->editorPopup(), nullptr);
    EXPECT_EQ(visiblePopups(), 0);
}

// Clicks as the window system delivers them: to the window under the pointer, where an open
// popup takes them first.
void clickInWindow(QWidget* widget, QPoint pos)
{
    // Goes through the native window so the click follows the window system's path, where an open
    // popup gets it first. The ASSERT returns from this helper if the widget has no window handle
    // yet.
    QWindow* window = widget->window()->windowHandle();
    ASSERT_TRUE(window);
    // The point is mapped from widget coordinates to global and then to the window's, so it lands
    // on the same pixel the widget draws.
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(widget->mapToGlobal(pos)));
}

TEST(SettingsShortcuts, OneClickOnAnotherRowSwitchesTheEditor)
{
    ShownPage p;
    ShortcutsSettingsView* page = p.page;
    QPointer<ShortcutEditor> first = p.open(focusLeft);
    ASSERT_TRUE(first);
    clickRecorder(first);
    ASSERT_TRUE(first->isRecording());
    QPointer<ShortcutEditorPopup> popup = page->editorPopup();

    // The right end of another row's combinations, clear of the popup beside the first row.
    ShortcutCombosButton* other = page->combosButton(focusRight);
    // Four pixels in from the right end of the row's button, halfway down, far enough right that
    // the popup beside the first row does not cover it.
    const QPoint at(other->width() - 4, other->height() / 2);
    // True while a popup is open and the chosen point, in global coordinates, lies outside it, so
    // the click is really outside the popup.
    const auto clear
        = [&] { return page->editorPopup() && !page->editorPopup()->geometry().contains(other->mapToGlobal(at)); };
    ASSERT_TRUE(clear());
    clickInWindow(other, at);
    // A single click must both close the first editor and open the second; waiting fails with the
    // message when the popup takes the click and nothing else happens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->editing() == focusRight; }, 2000)) << "the click was swallowed";
    EXPECT_TRUE(first.isNull()) << "the first editor ends";
    // No recording session is left, so nothing keeps the bindings paused.
    EXPECT_EQ(ShortcutRecordingSession::activeCount(), 0);
    EXPECT_FALSE(LatConfigWriter::shared().pausesBindings());
    ASSERT_EQ(page->editorPopup(), popup.data());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->editor()->action().id, focusRight);
    const QRect anchor(other->mapToGlobal(QPoint(0, 0)), other->size());
    // The reused popup moved beside the new row, placed by the same rule PopupStaysInsideTheScreen
    // checks.
    EXPECT_EQ(popup->geometry(),
              ShortcutEditorPopup::placement(anchor, popup->size(), popup->screen()->availableGeometry()));
    // Whatever was posted on the way keeps the second open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_TRUE(popup && popup->isVisible());
    EXPECT_EQ(page->editing(), focusRight);

    // A click on the open action's own combinations, or anywhere else outside, only closes it.
    ASSERT_TRUE(clear());
    // The same point again, now on the row being edited, closes the popup without reopening it.
    clickInWindow(other, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 2000));
    EXPECT_EQ(page->editing(), std::nullopt);
    page->openEditor(focusRight);
    popup = page->editorPopup();
    ASSERT_TRUE(popup && popup->isVisible());
    // The mod picker's top-left corner. Its current index must be unchanged afterwards, so the
    // click that closed the popup did not also pick a segment.
    clickInWindow(page->modPicker(), QPoint(1, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 2000));
    EXPECT_EQ(page->editing(), std::nullopt);
    EXPECT_EQ(page->modPicker()->currentIndex(), 1) << "the click closed the popup and did nothing else";
}

TEST(SettingsShortcuts, PopupStaysInsideTheScreen)
{
    // One screen and one popup size for every case. The expected corners below trace the rule: the
    // popup is centred vertically on the anchor, sits 6 pixels to its right or flips to its left,
    // and is clamped inside the screen.
    const QRect screen(0, 0, 1000, 800);
    const QSize size(402, 300);
    struct Case
    {
        const char* name;
        QRect anchor;
        QPoint topLeft;
    };
    // "room on the right": anchor x 300 to 379, so x = 380 + 6 = 386; the centre y (300 + 323) / 2
    // = 311, minus half of 300, is 161. "flips": 800 − 6 − 402 = 392. The anchors at y 10 and y
    // 790 would put the top at −129 and 651, clamped to 0 and 800 − 300 = 500. The 500-wide anchor
    // leaves room on neither side, and x ends at 1000 − 402 = 598.
    const Case cases[] = {
        {"room on the right", QRect(300, 300, 80, 24), QPoint(386, 161)},
        {"flips to the left", QRect(800, 300, 80, 24), QPoint(392, 161)},
        {"held below the top", QRect(300, 10, 80, 24), QPoint(386, 0)},
        {"held above the bottom", QRect(300, 790, 80, 24), QPoint(386, 500)},
        {"no room on either side", QRect(300, 300, 500, 24), QPoint(598, 161)},
    };
    for (const Case& c : cases) {
        const QRect r = ShortcutEditorPopup::placement(c.anchor, size, screen);
        EXPECT_EQ(r.topLeft(), c.topLeft) << c.name;
        EXPECT_EQ(r.size(), size) << c.name;
        EXPECT_TRUE(screen.contains(r)) << c.name;
    }
    // Larger than the screen: its top left corner stays visible.
    EXPECT_EQ(ShortcutEditorPopup::placement(QRect(50, 50, 10, 10), QSize(1200, 900), screen).topLeft(), QPoint(0, 0));
}

// Editor

TEST(SettingsShortcuts, FocusLeftKeyCases)
{
    // The system has "Move left a space" on ⌃⌥G here.
    LatScopedFake<LatPreferenceDomainsService, FakePreferenceDomains> domains;
    // One enabled hotkey record in the fake system preferences. The editor reads it as the
    // system's use of ⌃⌥G that the "a system hotkey" case meets.
    QJsonObject record{{"enabled", true},
                       {"value", QJsonObject{{"parameters", QJsonArray{65535, 5, 0x40000 | 0x80000}}}}};
    domains->set("com.apple.symbolichotkeys", "AppleSymbolicHotKeys", QJsonObject{{"79", record}});
    ShownPage p;
    // Taken from the editor instead of written out, so these cases check which message appears,
    // not its wording.
    const QString needsModifier = ShortcutEditor::needsModifierText();
    const QString unusable = ShortcutEditor::unusableKeyText();

    struct Case
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::optional<LatKeyCombo> recorded;
        QString problem; // empty: none
        QStringList lines;
        QString primary;
        bool enabled;
    };
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // Each case opens a fresh editor on "Focus left", records one key, and checks what was
    // recorded, any problem, the conflict lines, and the primary button. Refused keys record
    // nothing and show a problem. A lone modifier records nothing and shows no problem.
    const Case cases[] = {
        {"an own action",
         Qt::Key_H,
         ctrlAlt | Qt::ShiftModifier,
         combo(true, true, false, true, "h"),
         {},
         {"Already used by \u201CMove left\u201D."},
         "Turn Off \u201CMove left\u201D and Save",
         true},
        {"a workspace binding blocks",
         Qt::Key_1,
         ctrlAlt,
         combo(true, true, false, false, "1"),
         {},
         {"Already used by \u201CGo to workspace 1\u201D, which can't be changed. Pick other keys."},
         "Save",
         false},
        {"shifted symbol is its base key",
         Qt::Key_Exclam,
         ctrlAlt | Qt::ShiftModifier,
         combo(true, true, false, true, "1"),
         {},
         {"Already used by \u201CMove to workspace 1\u201D, which can't be changed. Pick other keys."},
         "Save",
         false},
        {"a system hotkey",
         Qt::Key_G,
         ctrlAlt,
         combo(true, true, false, false, "g"),
         {},
         {"macOS uses this for \u201CMove left a space\u201D. One of them may stop working; you can change it in "
          "System Settings \u203A Keyboard \u203A Keyboard Shortcuts."},
         "Save Anyway",
         true},
        {"its own default alone",
         Qt::Key_Left,
         ctrlAlt,
         combo(true, true, false, false, "leftarrow"),
         {},
         {},
         "Save",
         true},
        {"backtab is tab",
         Qt::Key_Backtab,
         ctrlAlt | Qt::ShiftModifier,
         combo(true, true, false, true, "tab"),
         {},
         {},
         "Save",
         true},
        {"backspace is delete",
         Qt::Key_Backspace,
         Qt::MetaModifier,
         combo(false, false, true, false, "delete"),
         {},
         {},
         "Save",
         true},
        {"delete is forward delete",
         Qt::Key_Delete,
         Qt::ControlModifier,
         combo(true, false, false, false, "forwarddelete"),
         {},
         {},
         "Save",
         true},
        {"F5 alone", Qt::Key_F5, {}, combo(false, false, false, false, "f5"), {}, {}, "Save", true},
        {"a letter alone", Qt::Key_H, {}, std::nullopt, needsModifier, {}, "Save", false},
        {"shift alone", Qt::Key_H, Qt::ShiftModifier, std::nullopt, needsModifier, {}, "Save", false},
        {"return alone", Qt::Key_Return, {}, std::nullopt, needsModifier, {}, "Save", false},
        {"space alone", Qt::Key_Space, {}, std::nullopt, needsModifier, {}, "Save", false},
        {"keypad digit", Qt::Key_5, ctrlAlt | Qt::KeypadModifier, std::nullopt, unusable, {}, "Save", false},
        {"keypad operator", Qt::Key_Plus, ctrlAlt | Qt::KeypadModifier, std::nullopt, unusable, {}, "Save", false},
        {"escape with a modifier", Qt::Key_Escape, Qt::ControlModifier, std::nullopt, unusable, {}, "Save", false},
        {"a lone Ctrl", Qt::Key_Control, Qt::ControlModifier, std::nullopt, {}, {}, "Save", false},
    };
    // The editor is closed after every case and each case reopens it, so no conflict or problem
    // carries from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortcutEditor* editor = p.open(focusLeft);
        ASSERT_TRUE(editor);
        clickRecorder(editor);
        ASSERT_TRUE(editor->isRecording());
        press(editor, c.key, c.mods);
        // Here Qt::MetaModifier lands in the third field of the combination, and the shifted "!"
        // is recorded as its base key "1" with shift.
        EXPECT_EQ(editor->recorded(), c.recorded);
        EXPECT_EQ(editor->problem().value_or(QString()), c.problem);
        // The problem line is visible exactly when there is a problem text.
        EXPECT_EQ(editor->problemLine()->isVisibleTo(editor), !c.problem.isEmpty());
        // Accepted keys end the recording; refused ones and modifiers alone keep it going.
        EXPECT_EQ(editor->isRecording(), !c.recorded.has_value());
        QStringList lines;
        for (ShortcutMessageLine* line : editor->conflictLines()) {
            EXPECT_TRUE(line->isVisibleTo(editor));
            lines << line->text();
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(editor->primaryButton()->text(), c.primary);
        EXPECT_EQ(editor->primaryButton()->isEnabled(), c.enabled);
        // Turn Off, Cancel stay available; Reset only for a changed action.
        EXPECT_TRUE(editor->turnOffButton()->isEnabled() && editor->cancelButton()->isEnabled());
        // Reset stays hidden because "Focus left" has no override in any of these cases.
        EXPECT_FALSE(editor->resetButton()->isVisibleTo(editor));
        p.page->closeEditor();
        EXPECT_EQ(ShortcutRecordingSession::activeCount(), 0);
    }
    // None of the cases pressed Save, so no override table was created.
    EXPECT_FALSE(store().settings().shortcutOverrides.has_value());
}

TEST(SettingsShortcuts, MessagesWrapWholeWhateverCameBefore)
{
    // A desktop whose shortcuts have names of three lengths: the sentences around them take
    // two, three and five lines at the editor's width.
    LatScopedFake<LatPreferenceDomainsService, FakePreferenceDomains> domains;
    LatScopedFake<LatDesktopShortcutsService, FakeDesktopShortcuts> desktop;
    const QString longName = QStringLiteral("Move the window one workspace to the left and follow it there");
    const QString longerName = longName
                               + QStringLiteral(", keeping its size and its place on the screen as they were, unless "
                                                "the other screen is smaller than this one or turned on its side");
    // Builds a desktop shortcut in GTK accelerator syntax on the desktop's shortcuts page; only
    // the keys and the name differ between the entries.
    const auto gtk = [](const char* keys, const QString& name) {
        return LatDesktopShortcut{keys, name, LatDesktopShortcut::Syntax::gtk, LatDesktopShortcut::Page::shortcuts};
    };
    // ⌃⌥G has a short name, ⌃F9 the long one, ⌃F10 the longer one, and ⌃⌥⇧H the long one as well.
    // That last combination also belongs to this app's "Move left", which gives the step with two
    // conflicts.
    desktop->list = {LatDesktop::gnome,
                     {gtk("<Control><Alt>g", "Hide"), gtk("<Control>F9", longName), gtk("<Control>F10", longerName),
                      gtk("<Control><Alt><Shift>h", longName)}};
    ShownPage p;
    ShortcutEditor* editor = p.open(focusLeft);
    ASSERT_TRUE(editor);
    ShortcutEditorPopup* popup = p.page->editorPopup();
    const ShortcutCombosButton* row = p.page->combosButton(focusLeft);
    const QRect anchor(row->mapToGlobal(QPoint(0, 0)), row->size());

    struct Step
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int lines;
        bool problem = false;
    };
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // The steps run in order on one open editor, so each message replaces the one before it,
    // growing or shrinking. The number is how many conflict lines should show; the flag says
    // whether a problem line shows as well.
    const Step steps[] = {
        {"workspace 1", Qt::Key_1, ctrlAlt, 1},
        {"short to long", Qt::Key_F9, ctrl, 1},
        {"long to short", Qt::Key_G, ctrlAlt, 1},
        {"short to longer", Qt::Key_F10, ctrl, 1},
        {"longer to long", Qt::Key_F9, ctrl, 1},
        {"long to longer", Qt::Key_F10, ctrl, 1},
        {"none", Qt::Key_F7, {}, 0},
        {"a new line, long", Qt::Key_F9, ctrl, 1},
        {"an own action and the desktop's", Qt::Key_H, ctrlAlt | Qt::ShiftModifier, 2},
        {"one of two left, longer", Qt::Key_F10, ctrl, 1},
        // Refused: the earlier clash stays, and the problem line comes and changes.
        {"needs a modifier", Qt::Key_J, {}, 1, true},
        {"unusable", Qt::Key_5, ctrlAlt | Qt::KeypadModifier, 1, true},
    };
    // ASSERT inside the lambda ends only the lambda. For each visible line, the label must be at
    // least as tall as its text needs at its width, and that text must end inside the popup. The
    // editor and popup must then have exactly the height their width calls for, at the placement
    // beside the row.
    const auto fits = [&](const Step& step) {
        ASSERT_EQ(editor->conflictLines().size(), step.lines);
        EXPECT_EQ(editor->problem().has_value(), step.problem);
        QList<ShortcutMessageLine*> lines = editor->conflictLines();
        lines << editor->problemLine();
        for (ShortcutMessageLine* line : lines) {
            if (!line->isVisibleTo(popup))
                continue;
            const LatLabel* text = line->findChild<LatLabel*>();
            ASSERT_TRUE(text);
            SCOPED_TRACE(text->text().toStdString());
            const int needed = text->heightForWidth(text->width());
            EXPECT_GE(text->height(), needed) << "the last line is cut";
            EXPECT_GE(line->height(), needed);
            EXPECT_LT(text->mapTo(popup, QPoint(0, needed)).y(), popup->height() - 1) << "past the popup's edge";
        }
        // The popup fits the editor exactly, larger or smaller than before, beside the row.
        EXPECT_EQ(popup->height(), popup->heightForWidth(popup->width()));
        EXPECT_EQ(editor->height(), editor->heightForWidth(editor->width()));
        EXPECT_EQ(popup->geometry(),
                  ShortcutEditorPopup::placement(anchor, popup->size(), popup->screen()->availableGeometry()));
    };
    // Each step is checked twice: straight after the key press, and again once posted events have
    // run, so a layout that only settles later fails the first check.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (!editor->isRecording()) // a refused key keeps it recording
            clickRecorder(editor);
        press(editor, step.key, step.mods);
        {
            SCOPED_TRACE("at once");
            fits(step);
        }
        // And as the user sees it, after what the change posted has run.
        QCoreApplication::processEvents();
        fits(step);
    }
}

TEST(SettingsShortcuts, OpeningTheEditorReadsTheDesktopsShortcutsOnceItIsUp)
{
    // The first read loads GIO: it belongs to the opening, not to the first recorded key.
    LatScopedFake<LatDesktopShortcutsService, FakeDesktopShortcuts> desktop;
    ShownPage p;
    ShortcutEditor* editor = p.open(focusLeft);
    ASSERT_TRUE(editor);
    // Nothing is read during open() itself; the read is expected shortly after, within two
    // seconds, and only once.
    EXPECT_EQ(desktop->reads, 0) << "not while opening";
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop->reads > 0; }, 2000));
    EXPECT_EQ(desktop->reads, 1);
}

TEST(SettingsShortcuts, PrimaryButtonRules)
{
    using Conflict = LatShortcuts::Conflict;
    // The third argument separates actions that can be turned off, true, from fixed ones such as
    // the workspace bindings, false. The title is what the button names.
    const Conflict ownA = Conflict::lattimo("a", "Move left", true);
    const Conflict ownB = Conflict::lattimo("b", "Focus right", true);
    const Conflict fixed = Conflict::lattimo("w", "Go to workspace 1", false);
    const Conflict system = Conflict::system("Mission Control");
    struct Case
    {
        bool recorded;
        QList<Conflict> conflicts;
        ShortcutEditor::PrimaryButton expected;
    };
    // Read as title, enabled, and a third flag that is true exactly in the cases whose title
    // offers to turn other actions off. One changeable clash names that action; two say "Others";
    // a system clash alone gives "Save Anyway"; any fixed clash disables the button, and with a
    // system clash present it still reads "Save Anyway".
    const Case cases[] = {
        {false, {}, {"Save", false, false}},
        {true, {}, {"Save", true, false}},
        {true, {system}, {"Save Anyway", true, false}},
        {true, {ownA}, {"Turn Off \u201CMove left\u201D and Save", true, true}},
        {true, {ownA, system}, {"Turn Off \u201CMove left\u201D and Save", true, true}},
        {true, {ownA, ownB}, {"Turn Off Others and Save", true, true}},
        {true, {fixed}, {"Save", false, false}},
        // Blocked beats changeable.
        {true, {ownA, ownB, fixed}, {"Save", false, false}},
        {true, {ownA, fixed, system}, {"Save Anyway", false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortcutEditor::primaryButtonFor(c.recorded, c.conflicts), c.expected)
            << c.expected.title.toStdString() << " " << c.conflicts.size();
}

TEST(SettingsShortcuts, EditorButtonsWrite)
{
    ShownPage p;
    struct Case
    {
        const char* name;
        QString id;
        std::function<void()> setUp;
        std::function<void(ShortcutEditor*)> act;
        std::optional<LatSettings::ShortcutOverrides> expected;
    };
    using Overrides = LatSettings::ShortcutOverrides;
    // Starts a recording and presses one key, so each case reads as a sequence of user actions.
    const auto record = [](ShortcutEditor* e, Qt::Key key, Qt::KeyboardModifiers mods) {
        clickRecorder(e);
        press(e, key, mods);
    };
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // Each case starts from resetAll and the setUp below, acts on a freshly opened editor, and
    // compares the resulting override table. Nullopt means no table at all, not an empty one.
    const Case cases[] = {
        {"Turn Off creates the table", focusLeft, [] {}, [](ShortcutEditor* e) { e->turnOffButton()->click(); },
         Overrides{{focusLeft, {}}}},
        {"Reset removes the last entry and the table", focusLeft,
         [] { store().update([](LatSettings& s) { LatShortcuts::turnOff(focusLeft, s); }); },
         [](ShortcutEditor* e) { e->resetButton()->click(); }, std::nullopt},
        {"Cancel writes nothing", focusLeft, [] {},
         [&](ShortcutEditor* e) {
             record(e, Qt::Key_Y, ctrlAlt);
             e->cancelButton()->click();
         },
         std::nullopt},
        {"one of two defaults is an override", focusLeft, [] {},
         [&](ShortcutEditor* e) {
             record(e, Qt::Key_H, ctrlAlt);
             e->primaryButton()->click();
         },
         Overrides{{focusLeft, {combo(true, true, false, false, "h")}}}},
        {"the one default removes the override", cycleWidth,
         [] { store().update([](LatSettings& s) { LatShortcuts::turnOff(cycleWidth, s); }); },
         [&](ShortcutEditor* e) {
             record(e, Qt::Key_R, ctrlAlt);
             e->primaryButton()->click();
         },
         std::nullopt},
        {"recording again keeps the earlier combination", focusLeft, [] {},
         [&](ShortcutEditor* e) {
             record(e, Qt::Key_F5, {});
             clickRecorder(e);
             // J alone is refused with a problem, but the F5 recorded before stays and keeps Save
             // enabled while the box is still recording.
             press(e, Qt::Key_J, {}); // refused; the F5 stays
             ASSERT_TRUE(e->isRecording());
             ASSERT_TRUE(e->primaryButton()->isEnabled());
             e->primaryButton()->click();
         },
         Overrides{{focusLeft, {combo(false, false, false, false, "f5")}}}},
        {"blocked never saves", focusLeft, [] {},
         [&](ShortcutEditor* e) {
             // ⌃⌥2 clashes with a fixed workspace binding. Calling save() directly must neither
             // store it nor close the editor; Cancel closes it.
             record(e, Qt::Key_2, ctrlAlt);
             e->save();
             ASSERT_TRUE(e->isVisible());
             e->cancelButton()->click();
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().update([](LatSettings& s) { LatShortcuts::resetAll(s); });
        c.setUp();
        ShortcutEditor* editor = p.open(c.id);
        ASSERT_TRUE(editor);
        c.act(editor);
        EXPECT_EQ(store().settings().shortcutOverrides, c.expected);
        // Every button here closes the editor, ends recording and lifts the pause, including after
        // a refused key left the box recording.
        EXPECT_EQ(p.page->editing(), std::nullopt) << "every button but the box closes the editor";
        EXPECT_FALSE(LatConfigWriter::shared().pausesBindings());
        EXPECT_EQ(ShortcutRecordingSession::activeCount(), 0);
        // The row badge reads "Changed" only when the table exists and holds an entry for this
        // action.
        EXPECT_EQ(p.page->actionRow(c.id)->badge(), c.expected && c.expected->contains(c.id) ? "Changed" : "");
    }
}

TEST(SettingsShortcuts, EditorAccessibility)
{
    ShownPage p;
    ShortcutEditor* editor = p.open(focusLeft);
    ASSERT_TRUE(editor);
    // The recorder box presents itself as a button named after the action. Its description is the
    // combinations it shows, joined with "or", followed by the hint.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(editor->recorderBox());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->role(), QAccessible::Button);
    EXPECT_EQ(box->text(QAccessible::Name), "Focus left");
    // What it shows, then the hint (what appears below it follows; see test_settings_accessibility).
    EXPECT_EQ(box->text(QAccessible::Description),
              "Control Option H or Control Option Left Arrow. Click the box, then press the keys you want to use.");
    // Space on the focused box starts recording (and is not recorded itself).
    editor->recorderBox()->setFocus(Qt::TabFocusReason);
    // Space on the focused box starts recording and is not taken as the recorded key; no problem
    // appears for it.
    QTest::keyClick(editor->recorderBox(), Qt::Key_Space);
    ASSERT_TRUE(editor->isRecording());
    EXPECT_TRUE(box->text(QAccessible::Description).startsWith("Press the new shortcut\u2026 "));
    EXPECT_FALSE(editor->problem().has_value());
    // Esc here only ends the recording, leaving the buttons to check.
    press(editor, Qt::Key_Escape);
    for (QWidget* w : {static_cast<QWidget*>(editor->turnOffButton()), static_cast<QWidget*>(editor->cancelButton()),
                       static_cast<QWidget*>(editor->primaryButton())}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(w->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    }
}

// End to end on the test's home

TEST(SettingsShortcuts, RecordingPausesBindingsAndEscapeStepsBack)
{
    ShownPage p;
    // The default binding is in engine.toml before anything is opened.
    ASSERT_TRUE(hasBinding(focusLeft));
    const QByteArray settingsBefore = settingsBytes();
    int fired = 0;
    // An application-wide Qt shortcut on ⌃⌥H, the default key of "Focus left", counts whether a
    // key escapes the recording.
    QShortcut shortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H), &p.window);
    shortcut.setContext(Qt::ApplicationShortcut);
    QObject::connect(&shortcut, &QShortcut::activated, [&] { ++fired; });

    ShortcutEditor* editor = p.open(focusLeft);
    ASSERT_TRUE(editor);
    clickRecorder(editor);
    ASSERT_TRUE(editor->isRecording());
    // The whole bindings table is empty while recording, not just this action's line.
    EXPECT_FALSE(hasBinding(focusLeft));
    EXPECT_TRUE(bindingLines().isEmpty());
    EXPECT_EQ(editor->hintText()->text(), "Your Lattimo shortcuts are paused while you record. Press Esc to stop.");

    // While recording nothing else gets a key: not a line edit, not an application shortcut.
    QTest::keyClick(p.lineEdit, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(p.lineEdit->text().isEmpty());
    EXPECT_EQ(editor->recorded(), combo(true, true, false, false, "a"));
    // An accepted key ends the recording, so the box is clicked again before the next key.
    clickRecorder(editor);
    QTest::keyClick(editor->recorderBox(), Qt::Key_H, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(editor->recorded(), combo(true, true, false, false, "h"));

    // Esc only ends the recording: bindings back, popup still open.
    clickRecorder(editor);
    press(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isRecording());
    EXPECT_TRUE(hasBinding(focusLeft));
    ASSERT_TRUE(p.page->editorPopup() && p.page->editorPopup()->isVisible());
    EXPECT_EQ(editor->hintText()->text(), "Click the box, then press the keys you want to use.");
    // A second Esc is Cancel.
    QPointer<ShortcutEditorPopup> popup = p.page->editorPopup();
    // A second Esc on an editor that isn't recording closes it like Cancel. The popup is deleted,
    // settings.json is byte for byte as before, and the binding stays.
    press(editor, Qt::Key_Escape);
    EXPECT_EQ(p.page->editing(), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }));
    EXPECT_EQ(settingsBytes(), settingsBefore);
    EXPECT_TRUE(hasBinding(focusLeft));
}

TEST(SettingsShortcuts, TurnOffOthersAndSaveEmptiesBoth)
{
    ShownPage p;
    // "Focus right" has been given ⌃⌥⇧H, which "Move left" has by default.
    store().update([](LatSettings& s) { LatShortcuts::set({combo(true, true, false, true, "h")}, focusRight, s); });
    int changes = 0;
    QObject probe;
    // Connected after setup, so only the changes made by the primary button are counted.
    QObject::connect(&store(), &LatSettingsStore::settingsChanged, &probe, [&] { ++changes; });

    ShortcutEditor* editor = p.open(focusLeft);
    ASSERT_TRUE(editor);
    clickRecorder(editor);
    press(editor, Qt::Key_H, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // ⌃⌥⇧H now clashes with two changeable actions, "Move left" by default and "Focus right" by
    // its override, so the button offers to turn both off.
    ASSERT_EQ(editor->latConflicts().size(), 2);
    ASSERT_EQ(editor->primaryButton()->text(), "Turn Off Others and Save");
    editor->primaryButton()->click();

    // Three separate store updates: one per action turned off, then the save.
    EXPECT_EQ(changes, 3) << "one write per action turned off, then the save";
    const LatSettings& s = store().settings();
    EXPECT_EQ(s.shortcutOverrides->value(moveLeft), QList<LatKeyCombo>());
    EXPECT_EQ(s.shortcutOverrides->value(focusRight), QList<LatKeyCombo>());
    EXPECT_EQ(s.shortcutOverrides->value(focusLeft), QList<LatKeyCombo>{combo(true, true, false, true, "h")});
    EXPECT_FALSE(hasBinding(moveLeft));
    EXPECT_FALSE(hasBinding(focusRight));
    // The saved combination appears in engine.toml in the engine's own syntax: modifiers joined
    // with " + ", then " - " before the key.
    EXPECT_TRUE(bindingLines().contains("window_focus_west = \"ctrl + alt + shift - h\""));
    for (const QString& id : {moveLeft, focusRight}) {
        EXPECT_EQ(shownCombos(p.page, id), QStringList{"Off"});
        EXPECT_EQ(p.page->actionRow(id)->badge(), "Changed");
    }
}

TEST(SettingsShortcuts, CustomConfigurationIsLeftAlone)
{
    ShownPage p;
    // With a custom config file in use, this file is written by hand below; flushing first keeps a
    // queued write from replacing it.
    store().update([](LatSettings& s) { s.useCustomConfigFile = true; });
    LatSettingsStore::flushWrites(); // the files are written in the background
    QFile f(LatPaths::engineConfigFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("# mine\n[bindings]\nwindow_focus_west = \"ctrl - h\"\n");
    f.close();
    const QByteArray mine = readFile(LatPaths::engineConfigFile());
    LatSettingsStore::flushWrites(); // the files are written in the background
    // The modification time is taken after flushing, so later comparisons see only writes made by
    // recording.
    const QDateTime time = QFileInfo(LatPaths::engineConfigFile()).lastModified();

    ShortcutEditor* editor = p.open(focusLeft);
    ASSERT_TRUE(editor);
    clickRecorder(editor);
    ASSERT_TRUE(editor->isRecording());
    // Starting and ending a recording must leave the custom file's bytes and modification time
    // untouched, so its bindings are not paused by rewriting it.
    EXPECT_EQ(readFile(LatPaths::engineConfigFile()), mine);
    press(editor, Qt::Key_Escape);
    EXPECT_EQ(readFile(LatPaths::engineConfigFile()), mine);
    LatSettingsStore::flushWrites(); // the files are written in the background
    EXPECT_EQ(QFileInfo(LatPaths::engineConfigFile()).lastModified(), time);
}

TEST(SettingsShortcuts, EveryWayOutRestoresKeysAndBindings)
{
    struct Case
    {
        const char* name;
        std::function<void(ShownPage&)> leave;
    };
    // Ways the editor can go away while recording. The popup can be deleted without ever being
    // hidden, and the page can be hidden and deleted later, so ending the pause cannot depend on a
    // close event alone.
    const Case cases[] = {
        {"section switch",
         [](ShownPage& p) {
             // What the window does: the old page is hidden at once and deleted later.
             p.page->hide();
             p.page->deleteLater();
         }},
        {"window closed", [](ShownPage& p) { p.window.close(); }},
        {"popup destroyed without being hidden", [](ShownPage& p) { delete p.page->editorPopup(); }},
        {"click outside", [](ShownPage& p) { p.page->editorPopup()->close(); }},
    };
    // A fresh page per case, since some cases destroy the page or close the window. The settings
    // are read before it is built, to show that leaving writes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray settingsBefore = settingsBytes();
        ShownPage p;
        ShortcutEditor* editor = p.open(focusLeft);
        ASSERT_TRUE(editor);
        clickRecorder(editor);
        ASSERT_FALSE(hasBinding(focusLeft));
        c.leave(p);
        EXPECT_EQ(ShortcutRecordingSession::activeCount(), 0);
        EXPECT_FALSE(LatConfigWriter::shared().pausesBindings());
        EXPECT_TRUE(hasBinding(focusLeft));
        // A later key reaches a line edit again.
        p.window.show();
        QTest::keyClicks(p.lineEdit, "ok");
        EXPECT_EQ(p.lineEdit->text(), "ok");
        EXPECT_EQ(settingsBytes(), settingsBefore);
    }
}

TEST(SettingsShortcuts, QuittingWhileRecordingWritesTheBindingsBack)
{
    // The application's own quit paths: the menu's Quit and the signals, each ending the event
    // loop, after which nothing runs but what listens for the end of the run.
    LatAppDelegate delegate;
    struct Case
    {
        const char* name;
        std::function<void()> quit;
    };
    const Case cases[] = {
        {"Quit in the menu", [] { LatApplication::quit(); }},
        {"SIGTERM", [] { ::raise(SIGTERM); }},
        {"SIGINT", [] { ::raise(SIGINT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownPage p;
        const QStringList full = bindingLines();
        // More than ten lines, so the table compared after the quit is the full one and not
        // already cut down.
        ASSERT_TRUE(full.size() > 10);
        QPointer<ShortcutEditor> editor = p.open(focusLeft);
        ASSERT_TRUE(editor);
        clickRecorder(editor);
        ASSERT_TRUE(bindingLines().isEmpty());

        // A zero-delay timer fires the quit only once exec() below is running the event loop.
        QTimer::singleShot(0, c.quit);
        // Backstop: if no quit arrives within 20 seconds the loop exits with 1, failing the assert
        // instead of hanging. The timer is destroyed at the end of each iteration.
        QTimer stuck;
        QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stuck.start(20000);
        ASSERT_EQ(QApplication::exec(), 0) << "the quit never came";
        // After the loop ends, the bindings table is back exactly as before, the pause is lifted
        // and no session remains. The editor still exists but no longer records.
        EXPECT_EQ(bindingLines(), full);
        EXPECT_FALSE(LatConfigWriter::shared().pausesBindings());
        EXPECT_EQ(ShortcutRecordingSession::activeCount(), 0);
        ASSERT_TRUE(editor);
        EXPECT_FALSE(editor->isRecording());
    }
}

// Pictures

TEST(SettingsShortcuts, Pictures)
{
    LatScopedFake<LatPreferenceDomainsService, FakePreferenceDomains> domains;
    // Settings chosen so the pictures show an action turned off, one with a custom combination,
    // and rows dimmed by Canvas layout.
    store().update([](LatSettings& s) {
        LatShortcuts::turnOff(QStringLiteral("window_nextdisplay"), s);
        LatShortcuts::set({combo(true, true, false, false, "y")}, QStringLiteral("retile"), s);
        s.layout = LatSettings::LayoutMode::canvas;
    });
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        const QString suffix = dark ? "dark" : "light";
        // 680 × 460 window: the page area beside the sidebar is about 475 wide.
        for (const QSize size : {QSize(640, 2000), QSize(475, 2200)}) {
            ShownPage p(size);
            // Hidden so the pictures show only the page.
            p.lineEdit->hide();
            QWidget* column = p.page->column();
            // Waits until the column has grown to the height its width needs, so the checks below
            // measure the final layout.
            ASSERT_TRUE(QTest::qWaitFor([&] { return column->height() >= column->heightForWidth(column->width()); }));
            // Nothing cut or overlapping: texts whole, each row's texts end before its control,
            // and every control inside its row.
            for (const LatLabel* text : column->findChildren<LatLabel*>()) {
                if (text->isVisibleTo(column)) {
                    EXPECT_GE(text->height(), text->heightForWidth(text->width())) << qPrintable(text->text());
                }
            }
            // For each visible row: the control starts right of the title and any visible caption,
            // ends inside the row, and is not squeezed below its minimum size hint.
            for (const SettingsRow* row : column->findChildren<SettingsRow*>()) {
                if (!row->isVisibleTo(column))
                    continue;
                const QRect trailing = row->trailing()->geometry();
                const auto rightOf = [&](const QWidget* w) { return w->mapTo(row, QPoint(w->width(), 0)).x(); };
                EXPECT_GE(trailing.left(), rightOf(row->titleText())) << qPrintable(row->title());
                if (row->captionText()->isVisibleTo(row)) {
                    EXPECT_GE(trailing.left(), rightOf(row->captionText())) << qPrintable(row->title());
                }
                EXPECT_LE(trailing.right(), row->width() - 1) << qPrintable(row->title());
                EXPECT_GE(trailing.width(), row->trailing()->minimumSizeHint().width()) << qPrintable(row->title());
            }
            kit::saveArtifact(kit::render(p.window),
                              QString("settings-shortcuts-%1-%2.png").arg(size.width()).arg(suffix));
        }
        // A fresh page for the editor pictures, recording ⌃⌥⇧H, which clashes with "Move left".
        // The primary button, with its long turn-off title, must be as wide as its size hint.
        ShownPage p;
        ShortcutEditor* editor = p.open(focusLeft);
        ASSERT_TRUE(editor);
        clickRecorder(editor);
        press(editor, Qt::Key_H, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        kit::saveArtifact(p.page->editorPopup()->grab().toImage(),
                          QString("settings-shortcut-editor-recorded-%1.png").arg(suffix));
        EXPECT_GE(editor->primaryButton()->width(), editor->primaryButton()->sizeHint().width());
        // Recording again: the earlier combination's clash stays listed under the new problem.
        clickRecorder(editor);
        // J is refused, so the picture shows the problem line above the earlier clash, which stays
        // listed. The popup is at least as tall as the editor needs at its fixed width.
        press(editor, Qt::Key_J);
        kit::saveArtifact(p.page->editorPopup()->grab().toImage(),
                          QString("settings-shortcut-editor-%1.png").arg(suffix));
        ASSERT_EQ(editor->conflictLines().size(), 1);
        EXPECT_TRUE(editor->conflictLines().first()->isVisible());
        EXPECT_GE(p.page->editorPopup()->height(), editor->heightForWidth(ShortcutEditor::editorWidth));
        p.page->closeEditor();
    }
}

// The editor's popup has the fill of the card rows it covers and casts no shadow: its edge
// alone tells where it ends. The edge stands out from the rows by 3:1 (what tells a control
// from its surroundings) in light and dark, and is as thick on all four sides at 1.5× and 2×.
TEST(ShortcutEditorPopup, ItsEdgeStandsOutFromTheRowsItCovers)
{
    // One appearance object for the whole test, switched between light and dark in the loop.
    kit::Appearance appearance(false);
    for (const bool dark : {false, true}) {
        appearance.set(dark);
        ShownPage p;
        ASSERT_TRUE(p.open(focusLeft));
        ShortcutEditorPopup* popup = p.page->editorPopup();
        const QWidget* button = p.page->combosButton(focusLeft);
        for (const qreal scale : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x").arg(dark ? "dark" : "light").arg(scale).toStdString());
            // The row's card beside the combinations, clear of the title.
            const QImage page = kit::render(p.window, scale);
            const QPoint beside = button->mapTo(&p.window, QPoint(-6, button->height() / 2));
            const QColor row = kit::at(page, beside.x(), beside.y());
            ASSERT_TRUE(kit::sameColor(row, LatTheme::raised.resolve(dark)));

            const QImage image = kit::render(*popup, scale);
            kit::saveArtifact(
                image, QStringLiteral("shortcut-editor-popup-%1@%2x.png").arg(dark ? "dark" : "light").arg(scale));
            // A pixel 4 in from the popup's corner is its fill, which must equal the covered row's
            // colour, so only the edge separates them.
            const QColor fill = kit::at(image, 4, 4);
            EXPECT_TRUE(kit::sameColor(fill, row));
            // Down a column and across a row 4 in from the edge, beside the content: the first
            // run of edge pixels starts at the popup's side and the last ends at the other.
            const int in = int(4 * scale);
            const struct
            {
                const char* name;
                QList<QPair<int, int>> runs;
                int length;
            } lines[] = {{"down", latRunsDown(image, in, fill), image.height()},
                         {"across", latRunsAcross(image, in, fill), image.width()}};
            for (const auto& line : lines) {
                ASSERT_GE(line.runs.size(), 2) << line.name;
                EXPECT_EQ(line.runs.first(), (QPair<int, int>(0, latHairlinePixels(scale)))) << line.name;
                EXPECT_EQ(line.runs.last(),
                          (QPair<int, int>(line.length - latHairlinePixels(scale), latHairlinePixels(scale))))
                    << line.name;
            }
            // The middle of the top edge, checked for at least 3:1 contrast against the row
            // colour.
            const QColor edge = image.pixelColor(image.width() / 2, 0);
            EXPECT_GE(latContrast(edge, row), 3.0) << qPrintable(edge.name()) << " on " << qPrintable(row.name());
        }
    }
}
