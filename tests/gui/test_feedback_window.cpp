// The feedback window with its sends answered by the test, not by a mail client.
#include "Core/LatApp.h"
#include "Core/LatWindowId.h"
#include "LatFeedbackWindow.h"
#include "LatPillButtonStyle.h"
#include "Platform/fake/FakePlatform.h"
#include "Platform/fake/FakeWorkspace.h"
#include "test_kit_support.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Result = LatFeedback::ComposeResult;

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
        view.setComposer([this](LatFeedbackKind kind, const QString& message, bool include) {
            sent.append({kind, message, include});
            return answers.isEmpty() ? Result::failed() : answers.takeFirst();
        });
        view.setDiagnosticsSource([this] { return QStringLiteral("Diagnostics snapshot %1").arg(++snapshots); });
        view.show();
    }

    void type(const QString& text) { view.messageEditor()->setPlainText(text); }
    void clickSend() { QTest::mouseClick(view.sendButton(), Qt::LeftButton); }
    QString status() const { return view.statusLabel()->isVisibleTo(&view) ? view.statusLabel()->text() : QString(); }
    bool revealShown() const { return view.revealButton()->isVisibleTo(&view); }

    LatFeedbackView view;
    QList<Result> answers;
    QList<Sent> sent;
    int snapshots = 0;
};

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
    const Case cases[] = {
        {"", false},
        {"   ", false},
        {"\n\t  \r\n", false},
        {QString::fromUtf8("\u00A0\u2028\u3000"), false}, // Unicode spaces and line separators
        {" x", true},
        {"\n\nIt crashed.\n\n", true},
        {"   ", false},
    };
    for (const auto& c : cases) {
        w.type(c.text);
        EXPECT_EQ(w.view.sendButton()->isEnabled(), c.canSend) << c.text.toStdString();
    }
    w.clickSend();
    EXPECT_TRUE(w.sent.isEmpty()) << "a disabled button sends nothing";
}

TEST(FeedbackWindow, EachComposeResultShowsItsStatusRow)
{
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
        {"mailto with a log copy", {Result::mailto(kLogCopy)}, "Opened your email app. Attach the log yourself.", true, false},
        {"mailto without a copy", {Result::mailto(std::nullopt)}, "Opened your email app.", false, false},
        {"failed", {Result::failed()}, failedText, false, true},
        // Having fallen back, a later failure leaves the fallback row.
        {"mailto, then failed", {Result::mailto(kLogCopy), Result::failed()}, "Opened your email app. Attach the log yourself.", true, false},
        {"failed, then mailto", {Result::failed(), Result::mailto(std::nullopt)}, "Opened your email app.", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        EXPECT_EQ(w.status(), QString());
        w.type("The row jumps when I swipe.");
        w.answers = c.answers;
        for (int i = 0; i < c.answers.size(); ++i)
            w.clickSend();
        EXPECT_EQ(w.status(), c.status);
        EXPECT_EQ(w.revealShown(), c.reveal);
        const QColor colour = w.view.statusLabel()->palette().color(QPalette::WindowText);
        EXPECT_EQ(colour, c.warning ? QColor(LatTheme::warning) : QColor(LatTheme::muted));
        // The address can be copied out of the failure text.
        EXPECT_EQ(bool(w.view.statusLabel()->textInteractionFlags() & Qt::TextSelectableByMouse), c.warning);
        // The window stays open with the message, to be copied or sent again.
        EXPECT_TRUE(w.view.isVisible());
        EXPECT_EQ(w.view.message(), "The row jumps when I swipe.");
        EXPECT_EQ(w.sent.size(), c.answers.size());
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
    const Case cases[] = {
        {1, LatFeedbackKind::idea, "What would you like?", false},
        {2, LatFeedbackKind::other, "What would you like?", true},
        {0, LatFeedbackKind::bug, "What happened?", false},
    };
    w.type("  Line one\nline two  ");
    for (const auto& c : cases) {
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(c.segment).center());
        EXPECT_EQ(w.view.kind(), c.kind);
        EXPECT_EQ(w.view.promptLabel()->text(), c.prompt);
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.view));
    w.view.messageEditor()->setFocus();
    QTest::keyClick(w.view.messageEditor(), Qt::Key_Escape);
    EXPECT_FALSE(w.view.isVisible());
    EXPECT_EQ(w.view.message(), "half a thought");
    EXPECT_TRUE(w.sent.isEmpty());
}

TEST(FeedbackWindow, HideAndShowKeepsTheFormAndRefreshesTheDiagnostics)
{
    Window w;
    const QString plus = "\n\nPlus the last 2000 lines of engine.log as an attachment.";
    EXPECT_EQ(w.view.diagnostics(), "Diagnostics snapshot 1");
    EXPECT_EQ(w.view.preview()->toPlainText(), "Diagnostics snapshot 1" + plus);

    QTest::mouseClick(w.view.kindPicker(), Qt::LeftButton, {}, w.view.kindPicker()->segmentRect(1).center());
    QTest::mouseClick(w.view.diagnosticsToggle(), Qt::LeftButton);
    w.type("Keep me");
    w.answers = {Result::mailto(kLogCopy)};
    w.clickSend();
    ASSERT_TRUE(w.view.fellBack());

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

    QTest::mouseClick(w.view.diagnosticsToggle(), Qt::LeftButton);
    EXPECT_FALSE(w.view.includeDiagnostics());
    EXPECT_FALSE(disclosure->isEnabled());
    QTest::mouseClick(disclosure, Qt::LeftButton);
    EXPECT_TRUE(w.view.showDetails()) << "a disabled group can't be closed either";

    QTest::mouseClick(w.view.diagnosticsToggle(), Qt::LeftButton);
    QTest::mouseClick(disclosure, Qt::LeftButton);
    EXPECT_FALSE(w.view.showDetails());
    EXPECT_FALSE(w.view.preview()->isVisible());
}

TEST(FeedbackWindow, EveryStateFitsTheFixedWindow)
{
    Window w;
    w.type("The row jumps when I swipe with four fingers on the second display.");
    struct Case
    {
        const char* what;
        bool details;
        std::optional<Result> answer;
    };
    const Case cases[] = {
        {"at rest", false, std::nullopt},
        {"fallen back with a log", false, Result::mailto(kLogCopy)},
        {"details open", true, std::nullopt},
        {"details open, fallen back with a log", true, Result::mailto(kLogCopy)},
        {"details open, failed", true, Result::failed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.view.close();
        w.view.show();
        if (w.view.showDetails() != c.details)
            QTest::mouseClick(w.view.detailsDisclosure(), Qt::LeftButton);
        if (c.answer) {
            w.answers = {*c.answer};
            w.clickSend();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(w.view.size(), QSize(460, 420));
        // Top to bottom, nothing overlaps and everything keeps its 24 margin.
        QList<QWidget*> column = {w.view.kindPicker(), w.view.messageEditor()->parentWidget(), w.view.diagnosticsToggle(),
                                  w.view.detailsDisclosure()};
        if (c.details)
            column << w.view.preview();
        if (c.answer)
            column << w.view.statusLabel()->parentWidget();
        column << w.view.sendButton();
        int bottom = 24;
        for (QWidget* widget : column) {
            const QRect r(widget->mapTo(&w.view, QPoint(0, 0)), widget->size());
            EXPECT_GE(r.top(), bottom) << widget->objectName().toStdString();
            EXPECT_GE(r.height(), widget->minimumSizeHint().height()) << widget->objectName().toStdString();
            bottom = r.bottom() + 1;
        }
        EXPECT_LE(bottom, 420 - 24);
        const int oneLine = QFontMetrics(w.view.messageEditor()->font()).lineSpacing() + 2 * LatFeedbackView::messagePadding;
        EXPECT_GE(w.view.messageEditor()->parentWidget()->height(), c.details ? oneLine : LatFeedbackView::messageMinimumHeight)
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
    const qreal line = editor->document()->documentLayout()->blockBoundingRect(editor->document()->firstBlock()).height();
    ASSERT_GT(line, 8);
    struct Case
    {
        const char* what;
        bool details;
        std::optional<Result> answer;
    };
    const Case cases[] = {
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
        w.view.close();
        w.view.show();
        if (w.view.showDetails() != c.details)
            QTest::mouseClick(w.view.detailsDisclosure(), Qt::LeftButton);
        if (c.answer) {
            w.answers = {*c.answer};
            w.clickSend();
        }
        // Laid out as it will be painted.
        QCoreApplication::processEvents();
        const qreal text = editor->viewport()->height() - 2 * editor->document()->documentMargin();
        const qreal lines = text / line;
        EXPECT_GE(lines, 1.0) << text << " for lines of " << line;
        EXPECT_NEAR(lines, std::round(lines), 0.01) << text << " for lines of " << line << ": a line is cut";
        // Rounded down, not away: what is left over above the buttons is less than a line.
        const QWidget* card = editor->parentWidget();
        const QWidget* below = c.answer ? w.view.statusLabel()->parentWidget() : w.view.detailsDisclosure();
        if (c.details && !c.answer)
            below = w.view.preview();
        const int belowBottom = below->mapTo(&w.view, QPoint(0, below->height())).y();
        const int slack = w.view.sendButton()->mapTo(&w.view, QPoint(0, 0)).y() - 14 - belowBottom;
        EXPECT_GE(slack, 0) << "the form fits";
        EXPECT_LT(slack, line) << "the box takes every whole line there is room for";
        EXPECT_EQ(card->height(), editor->height() + 2 * LatFeedbackView::messagePadding);
        // The room the box doesn't take doesn't go to its prompt either.
        EXPECT_EQ(w.view.promptLabel()->height(), w.view.promptLabel()->sizeHint().height());
    }
}

TEST(FeedbackWindow, PicturesInLightAndDark)
{
    LatScopedFake<LatWorkspaceService, FakeWorkspace> workspace;
    kit::Appearance appearance(false);
    for (const bool dark : {false, true}) {
        appearance.set(dark);
        for (const bool detailed : {false, true}) {
            Window w;
            w.view.setDiagnosticsSource([] {
                return QStringLiteral("Lattimo 0.1.0 (1)\nLinux 6.1 · x86_64\nDisplays: 2560×1440 @2x (main), "
                                      "1920×1080 @1x\nLayout: columns · modifier ⌃⌥\nEngine: running, workspace 2");
            });
            w.view.close();
            w.view.show();
            if (detailed) {
                w.type("When I swipe with four fingers the row jumps back one column.\nHappens on the second display only.");
                QTest::mouseClick(w.view.detailsDisclosure(), Qt::LeftButton);
                w.answers = {Result::mailto(kLogCopy)};
                w.clickSend();
            }
            QCoreApplication::processEvents();
            const QImage image = kit::render(w.view, 2);
            EXPECT_TRUE(kit::sameColor(kit::at(image, 4, 4), LatTheme::bg.resolve(dark)));
            kit::saveArtifact(image, QStringLiteral("feedback-%1-%2@2x.png")
                                         .arg(detailed ? "sent" : "new", dark ? "dark" : "light"));
        }
    }
}

