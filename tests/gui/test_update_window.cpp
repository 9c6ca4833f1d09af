/*
 * Tests drive the update window through its four states (checking, update found, up to date, check
 * failed) and check its texts, its visible buttons and what it reports back. Labels are found by
 * object name and buttons by their exact text, so a renamed label or retitled button breaks these
 * helpers first. UrlRecorder takes over http and https so that Download's request to open a page
 * is captured instead of launching a browser. The install test leaves the provider cleared, so any
 * later test again starts with no current window.
 */
#include "Updates/LatUpdateWindow.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Receives the URLs that the window asks the desktop to open, so no browser starts.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // QDesktopServices calls the slot by its name "open", so renaming that slot silently stops the
    // recording.
    UrlRecorder()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // The handlers are unset so that no later test routes URLs to a destroyed recorder.
    ~UrlRecorder() override
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Expects a label with that object name to exist; if none does, the null result is dereferenced.
QString text(const LatUpdateWindow& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }

// Visibility relative to the top-level window, so a button counts as shown even while the window
// itself is hidden; null counts as not shown.
bool shown(const QWidget* w) { return w && w->isVisibleTo(w->window()); }

// Titles come in findChildren order, which the tests compare against (for example "Later" before
// "Download…").
QStringList visibleButtons(const LatUpdateWindow& w)
{
    QStringList titles;
    for (const QPushButton* b : w.findChildren<QPushButton*>())
        if (shown(b))
            titles << b->text();
    return titles;
}

// Matches the exact text, including the ellipsis character; gives null if no button has it.
QPushButton* button(const LatUpdateWindow& w, const QString& title)
{
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == title)
            return b;
    return nullptr;
}

// The notes mix markup and a newline so that the window can be checked to show them as written
// text.
const LatUpdateItem update{"2.0", "42", QUrl("https://lattimo.example/download"), "<b>Faster</b>\nFewer bugs."};

} // namespace

TEST(LatUpdateWindow, ShowsEachStateWithItsOwnTextsAndButtons)
{
    LatUpdateWindow w;
    EXPECT_EQ(w.windowTitle(), "Software Update");
    auto* notes = w.findChild<QPlainTextEdit*>("updateNotes");
    ASSERT_NE(notes, nullptr);

    w.showChecking([] {});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(text(w, "updateHeading"), "Checking for updates…");
    EXPECT_EQ(visibleButtons(w), QStringList{"Cancel"});

    w.showUpdateFound(update, "1.0.0", [](auto) {});
    EXPECT_EQ(text(w, "updateHeading"), "A new version of Lattimo is available.");
    EXPECT_EQ(text(w, "updateMessage"), "Lattimo 2.0 is available; you have 1.0.0.");
    EXPECT_TRUE(shown(notes));
    EXPECT_EQ(notes->toPlainText(), update.notes); // as written: markup in a feed is not obeyed
    EXPECT_EQ(visibleButtons(w), (QStringList{"Later", "Download…"}));

    // Notes of only whitespace, here two spaces and a newline, hide the notes box.
    LatUpdateItem plain = update;
    plain.notes = "  \n";
    w.showUpdateFound(plain, "1.0.0", [](auto) {});
    EXPECT_FALSE(shown(notes));

    w.showUpToDate("1.0.0");
    EXPECT_EQ(text(w, "updateHeading"), "You're up to date.");
    EXPECT_EQ(text(w, "updateMessage"), "Lattimo 1.0.0 is the newest version available.");
    EXPECT_FALSE(shown(w.findChild<QLabel*>("updateError")));
    EXPECT_EQ(visibleButtons(w), QStringList{"OK"});

    w.showCheckFailed("The update server didn't answer in time.");
    EXPECT_EQ(text(w, "updateHeading"), "Couldn't check for updates.");
    EXPECT_TRUE(shown(w.findChild<QLabel*>("updateError")));
    EXPECT_EQ(text(w, "updateError"), "The update server didn't answer in time.");
    EXPECT_FALSE(shown(w.findChild<QLabel*>("updateMessage")));
    EXPECT_EQ(visibleButtons(w), QStringList{"OK"});
    // The OK button hides the window.
    QTest::mouseClick(button(w, "OK"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST(LatUpdateWindow, EveryWayOutAnswersTheFrameworkExactlyOnce)
{
    UrlRecorder urls;
    LatUpdateWindow w;
    QList<LatUpdateUserInterface::Choice> replies;
    const auto record = [&](LatUpdateUserInterface::Choice c) { replies << c; };

    // Download opens the update's page and no more: nothing is fetched or run here.
    w.showUpdateFound(update, "1.0.0", record);
    QTest::mouseClick(button(w, "Download…"), Qt::LeftButton);
    EXPECT_EQ(urls.opened, QList<QUrl>{update.downloadUrl});
    EXPECT_EQ(replies, QList{LatUpdateUserInterface::Choice::download});
    EXPECT_FALSE(w.isVisible());

    replies.clear();
    w.showUpdateFound(update, "1.0.0", record);
    QTest::mouseClick(button(w, "Later"), Qt::LeftButton);
    // Because Later already answered and hid the window, this close must not add a second reply.
    w.close(); // already hidden: says nothing more
    EXPECT_EQ(replies, QList{LatUpdateUserInterface::Choice::later});

    // Closing the window or pressing Escape is "later".
    replies.clear();
    w.showUpdateFound(update, "1.0.0", record);
    w.close();
    w.showUpdateFound(update, "1.0.0", record);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(replies, (QList{LatUpdateUserInterface::Choice::later, LatUpdateUserInterface::Choice::later}));
    EXPECT_EQ(urls.opened.size(), 1);

    // A running check stops when the user cancels it or closes the window.
    int cancels = 0;
    w.showChecking([&] { ++cancels; });
    QTest::mouseClick(button(w, "Cancel"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    w.showChecking([&] { ++cancels; });
    w.close();
    EXPECT_EQ(cancels, 2);

    // A state that the window has moved on from is never answered.
    replies.clear();
    w.showUpdateFound(update, "1.0.0", record);
    // Moving on to another state drops the pending reply, so the close below answers nothing.
    w.showUpToDate("2.0");
    w.close();
    w.showChecking([&] { ++cancels; });
    w.showCheckFailed("No network.");
    w.close();
    EXPECT_TRUE(replies.isEmpty());
    EXPECT_EQ(cancels, 2);
}

TEST(LatUpdateWindow, InstalledAsTheFrameworksWindowOnce)
{
    EXPECT_EQ(LatUpdateUserInterface::current(), nullptr);
    LatUpdateWindow::install();
    LatUpdateUserInterface* window = LatUpdateUserInterface::current();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(LatUpdateUserInterface::current(), window);
    EXPECT_NE(dynamic_cast<LatUpdateWindow*>(window), nullptr);
    // Clearing the provider leaves current() null again, the state this test's first check
    // expects.
    LatUpdateUserInterface::setProvider({});
}

#include "test_update_window.moc"
