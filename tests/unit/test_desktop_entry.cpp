/*
 * Tests the desktop-entry reader. parse turns key-file text into an entry that holds only the
 * [Desktop Entry] group's keys. string and localeString undo escapes and pick a translation, and
 * execWords splits the command by its quoting. read loads a path only when it is a regular file
 * within a byte cap.
 */
#include "Platform/linux/LatDesktopEntry.h"
#include "support/LatTestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(LatDesktopEntry, OnlyTheEntryGroupCountsAndTheLastValueWins)
{
    // Keys before any group, the commented line and the Desktop Action group's keys must all be
    // dropped. The second [Desktop Entry] header reopens the group, so Name=Last replaces First.
    const auto entry = LatDesktopEntry::parse("Name=Before any group\n"
                                              "[Desktop Entry]\n"
                                              "# Name=A comment\n"
                                              "Name = First\n"
                                              "Type=Application\n"
                                              "[Desktop Action new]\n"
                                              "Name=An action\n"
                                              "Exec=other\n"
                                              "[Desktop Entry]\n"
                                              "Name=Last\n"
                                              "Name[de]=Letzter\n"
                                              "Name[de_AT]=\n"
                                              "Hidden=1\n"
                                              "NoDisplay=yes\n");
    EXPECT_EQ(entry.string("Name"), "Last");
    EXPECT_FALSE(entry.contains("Exec"));
    EXPECT_EQ(entry.localeString("Name", "de_DE"), "Letzter");
    EXPECT_EQ(entry.localeString("Name", "de_AT"), "Letzter"); // an empty translation falls back
    EXPECT_EQ(entry.localeString("Name", "fr_FR"), "Last");
    EXPECT_EQ(entry.boolean("Hidden"), true);
    EXPECT_EQ(entry.boolean("NoDisplay"), std::nullopt); // GLib can't read "yes"
    EXPECT_EQ(entry.boolean("Missing"), std::nullopt);
}

TEST(LatDesktopEntry, EscapesAreUndoneInStringsAndExecWords)
{
    const auto entry
        = LatDesktopEntry::parse("[Desktop Entry]\n"
                                 "Name=Two\\sWords\\nand\\ta\\\\backslash\n"
                                 "Exec=env A=1 \"/opt/My App/run\\\\\\\\it\" --flag \"say \\\\\"hi\\\\\"\" %U\n"
                                 "TryExec=/opt/My\\sApp/run\n");
    EXPECT_EQ(entry.string("Name"), "Two Words\nand\ta\\backslash");
    EXPECT_EQ(entry.string("TryExec"), "/opt/My App/run");
    // Exec is unescaped as a string, then split by its quoting. The literal's eight backslashes
    // are four in the text, two after unescaping, and one inside the quoted word. The escaped
    // quotes around hi end as plain quotes, and %U stays a word.
    EXPECT_EQ(entry.execWords(), (QStringList{"env", "A=1", "/opt/My App/run\\it", "--flag", "say \"hi\"", "%U"}));
    // The second argument caps the word count: 3 keeps env, A=1 and the program path.
    EXPECT_EQ(entry.execWords("Exec", 3), (QStringList{"env", "A=1", "/opt/My App/run\\it"}));
}

TEST(LatDesktopEntry, ReadsOnlyARegularFileWithinItsCap)
{
    const QString home = LatTestEnv::isolateHome();
    const QString path = home + "/app.desktop";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nName=App\n");
    file.close();
    ASSERT_TRUE(LatDesktopEntry::read(path).has_value());
    EXPECT_EQ(LatDesktopEntry::read(path)->string("Name"), "App");
    // The text written is 25 bytes, so a cap of 8 makes read return nothing.
    EXPECT_FALSE(LatDesktopEntry::read(path, 8).has_value());

    const QString fifo = home + "/fifo.desktop";
    // A FIFO is not a regular file. Opening it for reading would wait for a writer, so read must
    // refuse it before that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(LatDesktopEntry::read(fifo).has_value());
    EXPECT_FALSE(LatDesktopEntry::read(home + "/missing.desktop").has_value());
}
