// The feedback window with its sends answered by the test, not by a mail client.
#include "Core/App/LatApp.h"
#include "Core/App/LatWindowId.h"
#include "Feedback/LatFeedbackWindow.h"
#include "Kit/LatCheckBox.h"
#include "Kit/LatDisclosureButton.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatSegmentedPicker.h"
#include "Kit/LatWindowRouter.h"
#include "Platform/fake/FakeWorkspace.h"
#include "Platform/fake/LatScopedFake.h"
#include "support/LatAccessibleEvents.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

using Result = LatFeedback::ComposeResult;

// One call of the composer as the test records it: the kind, the message exactly as the window
// passed it, and the diagnostics choice.
struct Sent
{
    LatFeedbackKind kind;
    QString message;
    bool includeDiagnostics;
};

// A feedback window whose sends get the answers the test queues, and whose diagnostics are
// numbered snapshots.
struct Window
{
    Window()
    {
        // The form at the size it asks for, on any screen the run has (the scaled runs' is
        // small); how it fits a small screen is test_screen_fit.cpp's.
        LatWindowRouter::shared().setAvailableArea([](const QWidget*) { return QRect(0, 0, 2000, 2000); });
        // Each send is recorded and then answered with the first queued answer, or with failed()
        // when none is queued, so a send the test didn't plan for takes the failure path.
        view.setComposer([this](LatFeedbackKind kind, const QString& message, bool include) {
            sent.append({kind, message, include});
            return answers.isEmpty() ? Result::failed() : answers.takeFirst();
        });
        // Numbers each call, so "Diagnostics snapshot 2" shows the second fetch; the tests use
        // this to tell a new showing from raising an open window.
        view.setDiagnosticsSource([this] { return QStringLiteral("Diagnostics snapshot %1").arg(++snapshots); });
        view.show();
    }

    // Sets the text directly rather than typing keys; the send button's enabling still follows it.
    void type(const QString& text) { view.messageEditor()->setPlainText(text); }
    // A click on a disabled button sends nothing, which the first test relies on.
    void clickSend() { QTest::mouseClick(view.sendButton(), Qt::LeftButton); }
    // A fresh showing, "What's included" open or closed, then a send answered as given (none:
    // no send), laid out as it will be painted.
    void showIn(bool details, const std::optional<Result>& answer)
    {
        // Closing and showing again is a fresh showing, which clears the status and fetches the
        // diagnostics again.
        view.close();
        view.show();
        // The disclosure toggles, so it is clicked only when its state differs from the one
        // wanted.
        if (view.showDetails() != details)
            QTest::mouseClick(view.detailsDisclosure(), Qt::LeftButton);
        if (answer) {
            answers = {*answer};
            clickSend();
        }
        // Lets pending show and layout events run, so the sizes read afterwards are the ones that
        // will be painted.
        QCoreApplication::processEvents();
    }
    // Visibility is judged relative to the view, and a hidden label reads as an empty string, so
    // "no status" compares equal to QString().
    QString status() const { return view.statusLabel()->isVisibleTo(&view) ? view.statusLabel()->text() : QString(); }
    bool revealShown() const { return view.revealButton()->isVisibleTo(&view); }

    LatFeedbackView view;
    // Consumed front first, one per send.
    QList<Result> answers;
    QList<Sent> sent;
    // How many times the window has asked for diagnostics.
    int snapshots = 0;
};

// A state of the form: "What's included" open or closed, and the answer to a send (none: no send).
struct FormState
{
    // Used as the SCOPED_TRACE label for each state.
    const char* what;
    bool details;
    std::optional<Result> answer;
};

// The log copy path a mailto result carries; the reveal button must hand exactly this path to the
// workspace service.
const QString kLogCopy = QStringLiteral("/tmp/Lattimo-feedback/Lattimo-engine-log.txt");

} // namespace

TEST(FeedbackWindow, OpenEmailFollowsTheTrimmedMessage)
{
    Window w;
    EXPECT_FALSE(w.view.sendButton()->isEnabled());
    struct Case
    {
        QString text;
        bool canSend;
    };
    // Only whitespace, including a no-break space, a line separator and an ideographic space,
    // keeps the button disabled; any visible character enables it. The last case returns to blanks
    // after a valid message to show the button disables again.
    const Case cases[] = {
        {"", false},           {"   ", false},
        {"\n\t  \r\n", false}, {QString::fromUtf8("\u00A0\u2028\u3000"), false}, // Unicode spaces and line separators
        {" x", true},          {"\n\nIt crashed.\n\n", true},
        {"   ", false},
    };
    for (const auto& c : cases) {
        w.type(c.text);
        EXPECT_EQ(w.view.sendButton()->isEnabled(), c.canSend) << c.text.toStdString();
    }
    // Sent after the last, blank case, while the button is disabled.
    w.clickSend();
    EXPECT_TRUE(w.sent.isEmpty()) << "a disabled button sends nothing";
}

TEST(FeedbackWindow, EachComposeResultShowsItsStatusRow)
{
    // The fake catches the reveal, so the test can read the path it was given; it lives across all
    // cases.
    LatScopedFake<LatWorkspaceService, FakeWorkspace> workspace;
    const QString failedText = "Couldn't open an email app. Write to " + LatApp::feedbackEmail() + ".";
    struct Case
    {
        const char* what;
        QList<Result> answers; // one send each
        QString status;
        bool reveal;
        bool warning;
    };
    const Case cases[] = {
        {"mailto with a log copy",
         {Result::mailto(kLogCopy)},
         "Opened your email app. Attach the log yourself.",
         true,
         false},
        {"mailto without a copy", {Result::mailto(std::nullopt)}, "Opened your email app.", false, false},
        {"failed", {Result::failed()}, failedText, false, true},
        // Having fallen back, a later failure leaves the fallback row.
        {"mailto, then failed",
         {Result::mailto(kLogCopy), Result::failed()},
         "Opened your email app. Attach the log yourself.",
         true,
         false},
        {"failed, then mailto",
         {Result::failed(), Result::mailto(std::nullopt)},
         "Opened your email app.",
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window per case, so a status from an earlier case can't carry over; the answers
        // are queued in order, one per click.
        Window w;
        EXPECT_EQ(w.status(), QString());
        w.type("The row jumps when I swipe.");
        w.answers = c.answers;
        for (int i = 0; i < c.answers.size(); ++i)
            w.clickSend();
        EXPECT_EQ(w.status(), c.status);
        EXPECT_EQ(w.revealShown(), c.reveal);
        const QColor colour = w.view.statusLabel()->palette().color(QPalette::WindowText);
        // A failure shows in the warning colour and is selectable; every other outcome shows in
        // the muted colour and is not.
        EXPECT_EQ(colour, c.warning ? QColor(LatTheme::warning) : QColor(LatTheme::muted));
        // The address can be copied out of the failure text.
        EXPECT_EQ(bool(w.view.statusLabel()->textInteractionFlags() & Qt::TextSelectableByMouse), c.warning);
        // The window stays open with the message, to be copied or sent again.
        EXPECT_TRUE(w.view.isVisible());
        EXPECT_EQ(w.view.message(), "The row jumps when I swipe.");
        EXPECT_EQ(w.sent.size(), c.answers.size());
        // Only a mailto result with a log copy shows the reveal button. Clicking it passes that
        // path once; clearing the shared fake keeps the next case's comparison exact.
        if (c.reveal) {
            QTest::mouseClick(w.view.revealButton(), Qt::LeftButton);
            EXPECT_EQ(workspace->revealed, QStringList{kLogCopy});
            workspace->revealed.clear();
        }
    }
}

TEST(FeedbackWindow, ASendCarriesTheKindTheMessageAndTheDiagnosticsChoice)
{
    Window w;
    LatSegmentedPicker* picker = w.view.kindPicker();
    EXPECT_EQ(w.view.promptLabel()->text(), "What happened?");
    struct Case
    {
        int segment;
        LatFeedbackKind kind;
        const char* prompt;
        bool diagnostics;
    };
    // The prompt is "What happened?" only for a bug; idea and other share "What would you like?".
    const Case cases[] = {
        {1, LatFeedbackKind::idea, "What would you like?", false},
        {2, LatFeedbackKind::other, "What would you like?", true},
        {0, LatFeedbackKind::bug, "What happened?", false},
    };
    // Leading and trailing spaces and an inner newline show the window passes the message on
    // unchanged.
    w.type("  Line one\nline two  ");
    for (const auto& c : cases) {
        // Clicks at the centre of each segment's rectangle, so the picker's own hit testing
        // chooses the kind.
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(c.segment).center());
        EXPECT_EQ(w.view.kind(), c.kind);
        EXPECT_EQ(w.view.promptLabel()->text(), c.prompt);
        // The toggle flips, so it is clicked only when its state differs from the case's;
        // diagnostics start included.
        if (w.view.includeDiagnostics() != c.diagnostics)
            QTest::mouseClick(w.view.diagnosticsToggle(), Qt::LeftButton);
        w.answers = {Result::mailto(std::nullopt)};
        w.clickSend();
        ASSERT_FALSE(w.sent.isEmpty());
        EXPECT_EQ(w.sent.last().kind, c.kind);
        EXPECT_EQ(w.sent.last().message, "  Line one\nline two  ") << "the composer trims, the window doesn't";
        EXPECT_EQ(w.sent.last().includeDiagnostics, c.diagnostics);
    }
}

TEST(FeedbackWindow, AMailResultEmptiesTheMessageAndClosesTheWindow)
{
    Window w;
    w.type("Thanks!");
    // mail() is the outcome that closes the window and clears the message; mailto and failed keep
    // both.
    w.answers = {Result::mail()};
    w.clickSend();
    EXPECT_FALSE(w.view.isVisible());
    EXPECT_EQ(w.view.message(), "");
    EXPECT_FALSE(w.view.sendButton()->isEnabled());
}

TEST(FeedbackWindow, CancelAndEscapeCloseTheWindowKeepingTheMessage)
{
    Window w;
    w.type("half a thought");
    QTest::mouseClick(w.view.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(w.view.isVisible());

    w.view.show();
    w.view.activateWindow();
    // The window must be active so that the key click lands on the focused editor.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.view));
    w.view.messageEditor()->setFocus();
    // Escape pressed inside the editor closes the window rather than going into the text.
    QTest::keyClick(w.view.messageEditor(), Qt::Key_Escape);
    EXPECT_FALSE(w.view.isVisible());
    EXPECT_EQ(w.view.message(), "half a thought");
    EXPECT_TRUE(w.sent.isEmpty());
}

TEST(FeedbackWindow, HideAndShowKeepsTheFormAndRefreshesTheDiagnostics)
{
    Window w;
    // The preview is the diagnostics text followed by this fixed note.
    const QString plus = "\n\nPlus the last 2000 lines of engine.log as an attachment.";
    EXPECT_EQ(w.view.diagnostics(), "Diagnostics snapshot 1");
    EXPECT_EQ(w.view.preview()->toPlainText(), "Diagnostics snapshot 1" + plus);

    // Changes the kind to idea, turns diagnostics off and falls back, so the new showing can tell
    // what is kept (message, kind, choice) from what is reset (status, fallback, failure).
    QTest::mouseClick(w.view.kindPicker(), Qt::LeftButton, {}, w.view.kindPicker()->segmentRect(1).center());
    QTest::mouseClick(w.view.diagnosticsToggle(), Qt::LeftButton);
    w.type("Keep me");
    w.answers = {Result::mailto(kLogCopy)};
    w.clickSend();
    ASSERT_TRUE(w.view.fellBack());

    // A new showing asks the diagnostics source again, hence snapshot 2 below.
    w.view.close();
    w.view.show();
    EXPECT_EQ(w.view.message(), "Keep me");
    EXPECT_EQ(w.view.kind(), LatFeedbackKind::idea);
    EXPECT_FALSE(w.view.includeDiagnostics());
    EXPECT_EQ(w.status(), QString()) << "each showing starts without a status";
    EXPECT_FALSE(w.view.fellBack());
    EXPECT_FALSE(w.view.failed());
    EXPECT_EQ(w.view.preview()->toPlainText(), "Diagnostics snapshot 2" + plus);

    // Raising a window that is already open is not a new showing.
    w.view.show();
    // Still 2: show() on a visible window fetched nothing.
    EXPECT_EQ(w.snapshots, 2);
}

TEST(FeedbackWindow, WhatsIncludedOpensOnlyWhileDiagnosticsAreIncluded)
{
    Window w;
    LatDisclosureButton* disclosure = w.view.detailsDisclosure();
    EXPECT_TRUE(w.view.includeDiagnostics());
    EXPECT_FALSE(w.view.showDetails());
    EXPECT_FALSE(w.view.preview()->isVisible());

    QTest::mouseClick(disclosure, Qt::LeftButton);
    EXPECT_TRUE(w.view.showDetails());
    EXPECT_TRUE(w.view.preview()->isVisible());
    // The preview can be selected and copied, not edited.
    EXPECT_TRUE(w.view.preview()->isReadOnly());
    EXPECT_TRUE(w.view.preview()->textInteractionFlags() & Qt::TextSelectableByMouse);

    // Turning diagnostics off disables the disclosure but leaves the group open, and a click on it
    // is ignored.
    QTest::mouseClick(w.view.diagnosticsToggle(), Qt::LeftButton);
    EXPECT_FALSE(w.view.includeDiagnostics());
    EXPECT_FALSE(disclosure->isEnabled());
    QTest::mouseClick(disclosure, Qt::LeftButton);
    EXPECT_TRUE(w.view.showDetails()) << "a disabled group can't be closed either";

    // Turning diagnostics back on enables the disclosure again, so its click now closes the group.
    QTest::mouseClick(w.view.diagnosticsToggle(), Qt::LeftButton);
    QTest::mouseClick(disclosure, Qt::LeftButton);
    EXPECT_FALSE(w.view.showDetails());
    EXPECT_FALSE(w.view.preview()->isVisible());
}

TEST(FeedbackWindow, EveryStateFitsTheWindowAndTheMessageBoxKeepsItsHeight)
{
    Window w;
    w.type("The row jumps when I swipe with four fingers on the second display.");
    const FormState cases[] = {
        {"at rest", false, std::nullopt},
        {"fallen back with a log", false, Result::mailto(kLogCopy)},
        {"details open", true, std::nullopt},
        {"details open, fallen back with a log", true, Result::mailto(kLogCopy)},
        {"details open, failed", true, Result::failed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.showIn(c.details, c.answer);
        // 460 × 420; the open preview makes it taller rather than take the message box's room.
        EXPECT_EQ(w.view.width(), 460);
        if (c.details) {
            EXPECT_GT(w.view.height(), 420);
        } else {
            EXPECT_EQ(w.view.height(), 420);
        }
        // wantedSize() is the size the form asks for; the window must be exactly that in every
        // state.
        EXPECT_EQ(w.view.size(), w.view.wantedSize());
        const int height = w.view.height();
        // Top to bottom, nothing overlaps and everything keeps its 24 margin.
        QList<QWidget*> column = {w.view.kindPicker(), w.view.messageEditor()->parentWidget(),
                                  w.view.diagnosticsToggle(), w.view.detailsDisclosure()};
        // The preview and the status row join the column only in the states that show them, in
        // their top-to-bottom order.
        if (c.details)
            column << w.view.preview();
        if (c.answer)
            column << w.view.statusLabel()->parentWidget();
        column << w.view.sendButton();
        // bottom starts at the top margin and becomes each widget's last row plus one, so the next
        // must start at or below it: a picker on rows 24 to 51 puts the message card at row 52 or
        // lower.
        int bottom = 24;
        for (QWidget* widget : column) {
            const QRect r(widget->mapTo(&w.view, QPoint(0, 0)), widget->size());
            EXPECT_GE(r.top(), bottom) << widget->objectName().toStdString();
            EXPECT_GE(r.height(), widget->minimumSizeHint().height()) << widget->objectName().toStdString();
            bottom = r.bottom() + 1;
        }
        // The last widget, the send button, must end at least 24 above the window's bottom edge.
        EXPECT_LE(bottom, height - 24);
        EXPECT_GE(w.view.messageEditor()->parentWidget()->height(), LatFeedbackView::messageMinimumHeight)
            << "the message box keeps room to write";
    }
}

TEST(FeedbackWindow, TheMessageBoxShowsWholeLinesInEveryState)
{
    LatScopedFake<LatWorkspaceService, FakeWorkspace> workspace;
    Window w;
    QPlainTextEdit* editor = w.view.messageEditor();
    // Enough lines to scroll, so every line of the box is drawn.
    w.type(QStringLiteral("line\n").repeated(30));
    // The height of one line as the box lays it out.
    const qreal line
        = editor->document()->documentLayout()->blockBoundingRect(editor->document()->firstBlock()).height();
    // A line height above 8 keeps the division below meaningful.
    ASSERT_GT(line, 8);
    const FormState cases[] = {
        {"at rest", false, std::nullopt},
        {"failed", false, Result::failed()},
        {"fallen back with a log", false, Result::mailto(kLogCopy)},
        {"details open", true, std::nullopt},
        {"details open, failed", true, Result::failed()},
        {"details open, fallen back", true, Result::mailto(std::nullopt)},
        {"details open, fallen back with a log", true, Result::mailto(kLogCopy)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.showIn(c.details, c.answer);
        // The viewport's height less the document margin at top and bottom is the room for text;
        // divided by one line's height it must be a whole number, for instance 144 / 18 = 8 lines,
        // not 8.5.
        const qreal text = editor->viewport()->height() - 2 * editor->document()->documentMargin();
        const qreal lines = text / line;
        EXPECT_GE(lines, 1.0) << text << " for lines of " << line;
        EXPECT_NEAR(lines, std::round(lines), 0.01) << text << " for lines of " << line << ": a line is cut";
        // Rounded down, not away: what is left over above the buttons is less than a line.
        const QWidget* card = editor->parentWidget();
        // The widget just above the send row: the status row after a send, the preview when
        // details are open without a send, otherwise the disclosure.
        const QWidget* below = c.answer ? w.view.statusLabel()->parentWidget() : w.view.detailsDisclosure();
        if (c.details && !c.answer)
            below = w.view.preview();
        const int belowBottom = below->mapTo(&w.view, QPoint(0, below->height())).y();
        // The gap from that widget's bottom to the send button, less 14; it must be under one
        // line, or the box could have taken another.
        const int slack = w.view.sendButton()->mapTo(&w.view, QPoint(0, 0)).y() - 14 - belowBottom;
        EXPECT_GE(slack, 0) << "the form fits";
        EXPECT_LT(slack, line) << "the box takes every whole line there is room for";
        // The card wraps the editor with messagePadding above and below and adds no other height.
        EXPECT_EQ(card->height(), editor->height() + 2 * LatFeedbackView::messagePadding);
        // The room the box doesn't take doesn't go to its prompt either.
        EXPECT_EQ(w.view.promptLabel()->height(), w.view.promptLabel()->sizeHint().height());
    }
}

namespace {

// The focus, by object name, after each of `tabs` presses of Tab from the picker.
QStringList tabOrder(int tabs)
{
    QStringList names;
    for (int i = 0; i < tabs; ++i) {
        // Each Tab goes to whatever has focus now, so the names trace the chain press by press.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << QApplication::focusWidget()->objectName();
    }
    return names;
}

} // namespace

TEST(FeedbackWindow, TabGoesThroughTheFormToTheButtonsAndTheKeysPressThem)
{
    LatScopedFake<LatWorkspaceService, FakeWorkspace> workspace;
    struct Case
    {
        const char* what;
        bool details;
        std::optional<Result> answer;
        QStringList order; // after the picker
    };
    // Each order ends on the picker again: Tab after the send button wraps back to the start.
    const Case cases[] = {
        {"at rest",
         false,
         std::nullopt,
         {"feedbackMessage", "includeDiagnostics", "whatsIncluded", "cancel", "openEmail", "feedbackKind"}},
        {"details open, fallen back with a log",
         true,
         Result::mailto(kLogCopy),
         {"feedbackMessage", "includeDiagnostics", "whatsIncluded", "diagnosticsPreview", "revealLog", "cancel",
          "openEmail", "feedbackKind"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        w.view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.view));
        w.type("It crashed.");
        if (c.details)
            QTest::mouseClick(w.view.detailsDisclosure(), Qt::LeftButton);
        if (c.answer) {
            w.answers = {*c.answer};
            w.clickSend();
        }
        // After typing, and after a send, focus is expected on the editor; Backtab from there
        // lands on the picker, where tabOrder starts.
        ASSERT_EQ(QApplication::focusWidget(), w.view.messageEditor());
        QTest::keyClick(w.view.messageEditor(), Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), w.view.kindPicker());
        EXPECT_EQ(tabOrder(int(c.order.size())), c.order);
    }

    // Space on "Open email" sends; Enter on "Cancel" closes the window.
    Window w;
    w.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.view));
    w.type("It crashed.");
    w.answers = {Result::mailto(std::nullopt)};
    w.view.sendButton()->setFocus(Qt::TabFocusReason);
    // Space presses the focused push button; Return on Cancel then closes the window without
    // another send, leaving one.
    QTest::keyClick(w.view.sendButton(), Qt::Key_Space);
    EXPECT_EQ(w.sent.size(), 1);
    w.view.cancelButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.view.cancelButton(), Qt::Key_Return);
    EXPECT_FALSE(w.view.isVisible());
    EXPECT_EQ(w.sent.size(), 1);
}

TEST(FeedbackWindow, ArrowKeysMoveTheKindWithoutWrappingAround)
{
    Window w;
    LatSegmentedPicker* picker = w.view.kindPicker();
    QSignalSpy changed(picker, &LatSegmentedPicker::currentIndexChanged);
    struct Step
    {
        Qt::Key key;
        LatFeedbackKind kind;
    };
    // Left and Up move back, Right and Down forward, and a key at either end does nothing. Of the
    // seven presses four move the choice (to idea, other, idea, bug), hence four signals.
    const Step steps[] = {
        {Qt::Key_Left, LatFeedbackKind::bug}, // already first
        {Qt::Key_Up, LatFeedbackKind::bug},     {Qt::Key_Right, LatFeedbackKind::idea},
        {Qt::Key_Down, LatFeedbackKind::other}, {Qt::Key_Right, LatFeedbackKind::other}, // already last
        {Qt::Key_Up, LatFeedbackKind::idea},    {Qt::Key_Left, LatFeedbackKind::bug},
    };
    for (const Step& step : steps) {
        QTest::keyClick(picker, step.key);
        EXPECT_EQ(w.view.kind(), step.kind) << QKeySequence(step.key).toString().toStdString();
    }
    EXPECT_EQ(changed.count(), 4) << "one change signal per move, as for a click";
}

namespace {

// The accessible names of the direct children, in index order.
QStringList namesOfChildren(QAccessibleInterface* iface)
{
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i)
        names << iface->child(i)->text(QAccessible::Name);
    return names;
}

// The indices of the children whose accessible state is checked; a single-choice picker should
// give exactly one.
QList<int> checkedChildren(QAccessibleInterface* iface)
{
    QList<int> checked;
    for (int i = 0; i < iface->childCount(); ++i)
        if (iface->child(i)->state().checked)
            checked << i;
    return checked;
}

} // namespace

TEST(FeedbackWindow, AScreenReaderSeesEveryControlsRoleNameAndState)
{
    Window w;
    w.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.view));

    // The kind picker: a named group of one radio button per kind, the chosen one checked.
    QAccessibleInterface* picker = QAccessible::queryAccessibleInterface(w.view.kindPicker());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->text(QAccessible::Name), "Kind");
    ASSERT_EQ(picker->childCount(), 3);
    EXPECT_EQ(namesOfChildren(picker), QStringList({"Bug", "Idea", "Other"}));
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* segment = picker->child(i);
        EXPECT_EQ(segment->role(), QAccessible::RadioButton);
        EXPECT_TRUE(segment->state().checkable);
        EXPECT_TRUE(segment->state().focusable);
        EXPECT_EQ(segment->parent(), picker);
        EXPECT_EQ(picker->indexOfChild(segment), i);
        EXPECT_EQ(picker->child(i), segment) << "the same interface each time";
        const QRect r = segment->rect();
        // Hit testing at the segment's centre must return that same segment, so exploring by
        // pointer agrees with the tree.
        EXPECT_EQ(picker->childAt(r.center().x(), r.center().y()), segment);
    }
    EXPECT_EQ(checkedChildren(picker), QList<int>{0});

    // A screen reader's press chooses a segment as a click does.
    QAccessibleActionInterface* press = picker->child(2)->actionInterface();
    ASSERT_NE(press, nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(w.view.kind(), LatFeedbackKind::other);
    EXPECT_EQ(checkedChildren(picker), QList<int>{2});

    // The message box is named after its prompt, which follows the kind.
    QAccessibleInterface* message = QAccessible::queryAccessibleInterface(w.view.messageEditor());
    // The kind is now other, so the name is the prompt that idea and other share.
    EXPECT_EQ(message->text(QAccessible::Name), "What would you like?");

    // With the picker focused, the screen reader's focus is on the chosen segment, and moves
    // with the arrow keys. (The offscreen platform has no accessibility bridge, so the events
    // that tell a screen reader so can't be watched here.)
    w.view.kindPicker()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(picker->focusChild(), picker->child(2));
    // From other, Left moves to idea: the checked child, the focus child and the focused state all
    // follow, and the editor's name is unchanged because idea shares the prompt. A second Left
    // reaches bug and the name changes.
    QTest::keyClick(w.view.kindPicker(), Qt::Key_Left);
    EXPECT_EQ(checkedChildren(picker), QList<int>{1});
    EXPECT_EQ(picker->focusChild(), picker->child(1));
    EXPECT_TRUE(picker->child(1)->state().focused);
    EXPECT_FALSE(picker->child(2)->state().focused);
    EXPECT_EQ(message->text(QAccessible::Name), "What would you like?");
    QTest::keyClick(w.view.kindPicker(), Qt::Key_Left);
    EXPECT_EQ(message->text(QAccessible::Name), "What happened?");

    // The check box: named, checked, and Space turns it off.
    QAccessibleInterface* include = QAccessible::queryAccessibleInterface(w.view.diagnosticsToggle());
    EXPECT_EQ(include->role(), QAccessible::CheckBox);
    EXPECT_EQ(include->text(QAccessible::Name), "Include diagnostics and logs");
    EXPECT_TRUE(include->state().checked);
    EXPECT_TRUE(include->state().focusable);
    w.view.diagnosticsToggle()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.view.diagnosticsToggle(), Qt::Key_Space);
    EXPECT_FALSE(w.view.includeDiagnostics());
    EXPECT_FALSE(include->state().checked);
    QTest::keyClick(w.view.diagnosticsToggle(), Qt::Key_Space);
    EXPECT_TRUE(w.view.includeDiagnostics());

    // The disclosure: a toggle button that is collapsed or expanded, not a check box.
    QAccessibleInterface* disclosure = QAccessible::queryAccessibleInterface(w.view.detailsDisclosure());
    EXPECT_EQ(disclosure->role(), QAccessible::Button);
    EXPECT_EQ(disclosure->text(QAccessible::Name), "What's included");
    EXPECT_TRUE(disclosure->state().expandable);
    EXPECT_TRUE(disclosure->state().collapsed);
    EXPECT_FALSE(disclosure->state().expanded);
    EXPECT_FALSE(disclosure->state().checked);
    w.view.detailsDisclosure()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.view.detailsDisclosure(), Qt::Key_Space);
    EXPECT_TRUE(w.view.showDetails());
    EXPECT_TRUE(disclosure->state().expanded);
    EXPECT_FALSE(disclosure->state().collapsed);
    EXPECT_TRUE(disclosure->state().checked) << "a toggle, on while open";
    ASSERT_NE(disclosure->actionInterface(), nullptr);
    // The accessible press action closes the group again, as a click would.
    disclosure->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(w.view.showDetails());

    // The report's preview is named: nothing on screen labels it.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.view.preview())->text(QAccessible::Name), "Diagnostics");

    // The buttons: push buttons named after their texts.
    for (QWidget* pill : {static_cast<QWidget*>(w.view.cancelButton()), static_cast<QWidget*>(w.view.sendButton())}) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(pill);
        EXPECT_EQ(button->role(), QAccessible::PushButton);
        EXPECT_TRUE(button->state().focusable);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.view.cancelButton())->text(QAccessible::Name), "Cancel");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.view.sendButton())->text(QAccessible::Name), "Open email");
}

TEST(FeedbackWindow, PicturesInLightAndDark)
{
    LatScopedFake<LatWorkspaceService, FakeWorkspace> workspace;
    kit::Appearance appearance(false);
    for (const bool dark : {false, true}) {
        appearance.set(dark);
        for (const bool detailed : {false, true}) {
            Window w;
            // A fixed report, so the saved pictures don't depend on the machine.
            w.view.setDiagnosticsSource([] {
                return QStringLiteral("Lattimo 0.1.0 (1)\nLinux 6.1 · x86_64\nDisplays: 2560×1440 @2x (main), "
                                      "1920×1080 @1x\nLayout: columns · modifier ⌃⌥\nEngine: running, workspace 2");
            });
            // Close and show again so the window fetches this report instead of the numbered one
            // from construction.
            w.view.close();
            w.view.show();
            if (detailed) {
                w.type("When I swipe with four fingers the row jumps back one column.\nHappens on the second display "
                       "only.");
                QTest::mouseClick(w.view.detailsDisclosure(), Qt::LeftButton);
                w.answers = {Result::mailto(kLogCopy)};
                w.clickSend();
            }
            QCoreApplication::processEvents();
            // Rendered at 2x; the pixel at (4, 4) must be the theme's background for this
            // appearance, and the image is saved under a name giving the state and the appearance.
            const QImage image = kit::render(w.view, 2);
            EXPECT_TRUE(kit::sameColor(kit::at(image, 4, 4), LatTheme::bg.resolve(dark)));
            kit::saveArtifact(
                image, QStringLiteral("feedback-%1-%2@2x.png").arg(detailed ? "sent" : "new", dark ? "dark" : "light"));
            // The sent state is checked at the size the form asks for, which grows with the open
            // preview; the new state at the base 460 by 420.
            EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(w.view, detailed ? w.view.wantedSize() : QSize(460, 420)))
                << (detailed ? "sent" : "new") << (dark ? ", dark" : ", light");
        }
    }
}

namespace {

// The visible objects under `iface` with their roles, depth first: what a screen reader can reach.
QList<std::pair<QAccessible::Role, QString>> visibleTree(QAccessibleInterface* iface)
{
    QList<std::pair<QAccessible::Role, QString>> out;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        // An invisible child is skipped with everything under it, since the recursion only follows
        // visible children.
        if (!child || child->state().invisible)
            continue;
        out.append({child->role(), child->text(QAccessible::Name)});
        out << visibleTree(child);
    }
    return out;
}

} // namespace

// The line under the form that says how a send went is spoken as it appears, while the focus
// stays on the button, and can be found again in the window; nothing is said before a send.
TEST(FeedbackWindow, TheOutcomeOfASendIsSpokenAndStaysInTheWindow)
{
    const QString failedText = "Couldn't open an email app. Write to " + LatApp::feedbackEmail() + ".";
    struct Case
    {
        const char* what;
        QList<Result> answers; // one send each
        QStringList spoken;
        QString line;
    };
    // spoken holds one announcement per send, in order, even when the words repeat; line is the
    // outcome that must be found in the visible tree after the last send.
    const Case cases[] = {
        {"failed", {Result::failed()}, {failedText}, failedText},
        {"mailto with a log copy",
         {Result::mailto(kLogCopy)},
         {"Opened your email app. Attach the log yourself."},
         "Opened your email app. Attach the log yourself."},
        // Each send says its outcome, even the same words again.
        {"failed twice", {Result::failed(), Result::failed()}, {failedText, failedText}, failedText},
        {"failed, then mailto",
         {Result::failed(), Result::mailto(std::nullopt)},
         {failedText, "Opened your email app."},
         "Opened your email app."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One recorder per case, so announcements() holds only this case's sends.
        LatAccessibleEvents events;
        Window w;
        w.view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.view));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w.view);
        const std::pair<QAccessible::Role, QString> line{QAccessible::StaticText, c.line};
        EXPECT_FALSE(visibleTree(window).contains(line));

        w.type("It crashed.");
        w.answers = c.answers;
        w.view.sendButton()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < c.answers.size(); ++i)
            QTest::keyClick(w.view.sendButton(), Qt::Key_Space);
        EXPECT_EQ(events.announcements(), c.spoken);
        EXPECT_EQ(QApplication::focusWidget(), w.view.sendButton());
        EXPECT_TRUE(visibleTree(window).contains(line));
    }
}
