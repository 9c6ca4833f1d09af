// Feedback composition: kinds, subject, body, the mailto: link, the log tail and its private
// copy, and the order of compose.
#include "Core/Services/LatFeedback.h"

#include "Core/App/LatApp.h"
#include "Core/App/LatPaths.h"
#include "Platform/fake/FakeWorkspace.h"
#include "Platform/fake/LatScopedFake.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates missing parent folders and truncates, so each case in a loop replaces the previous
// contents.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray numberedLines(int from, int to)
{
    QByteArray text;
    for (int i = from; i <= to; ++i)
        text += "line " + QByteArray::number(i) + '\n';
    return text;
}

unsigned modeOf(const QString& path)
{
    struct stat st = {};
    // lstat reports a link's own mode, not its target's. The 0777 mask keeps only permission bits,
    // and 0xFFFF on failure can never equal a masked mode, so a missing path fails any mode check.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode) & 0777u : 0xFFFFu;
}

} // namespace

TEST(Feedback, Kinds)
{
    EXPECT_EQ(LatFeedbackKind::allCases(),
              (QList<LatFeedbackKind>{LatFeedbackKind::bug, LatFeedbackKind::idea, LatFeedbackKind::other}));
    EXPECT_EQ(LatFeedbackKind(LatFeedbackKind::bug).prompt(), "What happened?");
    EXPECT_EQ(LatFeedbackKind(LatFeedbackKind::idea).prompt(), "What would you like?");
    EXPECT_EQ(LatFeedbackKind(LatFeedbackKind::other).id(), "Other");
    // Raw values are matched case-sensitively, and an empty string matches no kind.
    EXPECT_EQ(LatFeedbackKind::fromRawValue("Idea"), LatFeedbackKind::idea);
    EXPECT_EQ(LatFeedbackKind::fromRawValue("idea"), std::nullopt);
    EXPECT_EQ(LatFeedbackKind::fromRawValue(""), std::nullopt);
}

TEST(Feedback, Subjects)
{
    const QString sixty = QString(60, u'a');
    // A flag is two code points and one character; "e" + combining acute is one character too.
    const QString flag = QString::fromUtf8("🇩🇪");
    const QString accented = QString::fromUtf8("e\u0301");
    struct Case
    {
        LatFeedbackKind kind;
        QString message;
        QString expected;
    };
    // Each line break becomes one space, so "a\r\nb" gives two spaces. The cut is at 60
    // characters: 61 flags, each four UTF-16 units, keep exactly 60, and seventy accented e's keep
    // 60 with their combining marks.
    const Case cases[] = {
        {LatFeedbackKind::bug, "Windows jump\nwhen I swipe\nfast", "Lattimo Bug: Windows jump when I swipe fast"},
        {LatFeedbackKind::idea, "\n\n  Tabs please \n\n", "Lattimo Idea: Tabs please"},
        {LatFeedbackKind::other, "", "Lattimo Other: "},
        {LatFeedbackKind::other, "\r\n\t ", "Lattimo Other: "},
        {LatFeedbackKind::bug, "a\r\nb", "Lattimo Bug: a  b"},
        {LatFeedbackKind::bug, QString::fromUtf8("1\u000B2\u000C3\u00854\u20285\u20296\r7"),
         "Lattimo Bug: 1 2 3 4 5 6 7"},
        {LatFeedbackKind::bug, sixty + "tail", "Lattimo Bug: " + sixty},
        {LatFeedbackKind::bug, flag.repeated(61), "Lattimo Bug: " + flag.repeated(60)},
        {LatFeedbackKind::bug, accented.repeated(70), "Lattimo Bug: " + accented.repeated(60)},
        // Only spaces and tabs are trimmed; the cut comes after the trim.
        {LatFeedbackKind::bug, "\u00A0x", QString::fromUtf8("Lattimo Bug: \u00A0x")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LatFeedback::subject(c.kind, c.message), c.expected) << c.message.toStdString();
}

TEST(Feedback, Body)
{
    // With no diagnostics the body is just the message, trimmed at both ends.
    EXPECT_EQ(LatFeedback::body("\n\n  Hello\nthere \n\t", std::nullopt), "Hello\nthere");
    EXPECT_EQ(LatFeedback::body(" Hi ", QString("Diagnostics\nApp: Lattimo")), "Hi\n\nDiagnostics\nApp: Lattimo");
    // An empty message still leaves the blank line before the diagnostics.
    EXPECT_EQ(LatFeedback::body("", QString("D")), "\n\nD");
}

TEST(Feedback, MailtoLinksEncodeEverythingButTheUnreservedCharacters)
{
    struct Case
    {
        QString subject;
        QString body;
        QByteArray expected;
    };
    // Only letters, digits and -._~ stay as they are. Reserved signs, % itself, + and / are
    // percent-encoded, and non-ASCII text is encoded as its UTF-8 bytes.
    const Case cases[] = {
        {"Lattimo Bug: a b", "x\ny", "mailto:help@example.com?subject=Lattimo%20Bug%3A%20a%20b&body=x%0Ay"},
        {"a&b=c?d#e", "50%+1/2", "mailto:help@example.com?subject=a%26b%3Dc%3Fd%23e&body=50%25%2B1%2F2"},
        {"-._~AZaz09", "", "mailto:help@example.com?subject=-._~AZaz09&body="},
        {QString::fromUtf8("é €"), QString::fromUtf8("😀"),
         "mailto:help@example.com?subject=%C3%A9%20%E2%82%AC&body=%F0%9F%98%80"},
        // Half a surrogate pair has no UTF-8 form: that text counts as empty.
        {QString(QChar(0xD800)), "ok", "mailto:help@example.com?subject=&body=ok"},
    };
    for (const Case& c : cases) {
        const auto url = LatFeedback::mailtoURL("help@example.com", c.subject, c.body);
        ASSERT_TRUE(url) << c.expected.constData();
        EXPECT_EQ(url->toEncoded(), c.expected);
        // Decoding gives the text back.
        if (!c.subject.contains(QChar(0xD800))) {
            EXPECT_EQ(url->query(QUrl::FullyDecoded), "subject=" + c.subject + "&body=" + c.body);
        }
    }
}

TEST(Feedback, TailAtTheEdgesOfItsWindow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("engine.log");
    const int lines = 4; // a window of 2048 bytes
    const QByteArray line100 = QByteArray(99, 'x') + '\n';
    struct Case
    {
        const char* what;
        QByteArray file;
        std::optional<QString> expected;
    };
    // Exactly the window: 6 + 2037 + 1 + 4 = 2048 bytes, all read. One more y makes 2049, the read
    // starts inside "first", and that partial line goes. In the 21-line case, 2148 bytes put the
    // start at byte 100, on a line boundary. A last line without a line feed gets one, and five
    // bare line feeds give four blank lines.
    const Case cases[] = {
        {"empty", "", std::nullopt},
        {"one line without a line feed", "only", "only\n"},
        {"fewer lines than asked", "a\nb\n", "a\nb\n"},
        {"more lines than asked", "1\n2\n3\n4\n5\n6", "3\n4\n5\n6\n"},
        {"blank lines count", "\n\n\n\n\n", "\n\n\n\n"},
        {"exactly the window: read whole, first line kept", "first\n" + QByteArray(2048 - 6 - 5, 'y') + "\nend\n",
         "first\n" + QString(2048 - 6 - 5, u'y') + "\nend\n"},
        {"one byte over: the first line is dropped", "first\n" + QByteArray(2048 - 6 - 4, 'y') + "\nend\n",
         QString(2048 - 6 - 4, u'y') + "\nend\n"},
        {"over the window, starting exactly on a line: that whole line is dropped too",
         line100.repeated(21) + QByteArray(47, 'z') + '\n',
         QString::fromLatin1(line100.repeated(3)) + QString(47, u'z') + '\n'},
        {"over the window: every line before it is gone", line100.repeated(30),
         QString::fromLatin1(line100.repeated(4))},
        {"invalid UTF-8 is replaced", "ok\n\xff\xfe\n", QString::fromUtf8("ok\n\xEF\xBF\xBD\xEF\xBF\xBD\n")},
    };
    for (const Case& c : cases) {
        writeFile(path, c.file);
        EXPECT_EQ(LatFeedback::tail(path, lines), c.expected) << c.what;
    }

    // The real limit: 2000 of 2500 lines.
    writeFile(path, numberedLines(1, 2500));
    const auto tail = LatFeedback::tail(path, LatFeedback::logLineLimit);
    ASSERT_TRUE(tail);
    EXPECT_EQ(*tail, QString::fromLatin1(numberedLines(501, 2500)));
}

TEST(Feedback, TailReadsOnlyRegularFiles)
{
    QTemporaryDir dir;
    EXPECT_EQ(LatFeedback::tail(dir.filePath("missing.log"), 10), std::nullopt);
    EXPECT_EQ(LatFeedback::tail(dir.path(), 10), std::nullopt);
    const QString fifo = dir.filePath("fifo.log");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(LatFeedback::tail(fifo, 10), std::nullopt); // and returns at once, with no writer
    // A character device is refused, though it would never run out of bytes.
    EXPECT_EQ(LatFeedback::tail("/dev/zero", 10), std::nullopt);
    // A link to a regular file is that file.
    writeFile(dir.filePath("real.log"), "a\n");
    ASSERT_TRUE(QFile::link(dir.filePath("real.log"), dir.filePath("link.log")));
    // The link is followed, and the target's contents come back.
    EXPECT_EQ(LatFeedback::tail(dir.filePath("link.log"), 10), QString("a\n"));
}

TEST(Feedback, TheLogCopyGoesToAPrivateFolder)
{
    LatTestEnv::isolateHome();
    QTemporaryDir dir;
    const QString log = dir.filePath("engine.log");
    writeFile(log, numberedLines(1, 10));

    // Keeps the last three lines, 8 through 10, and returns the copy's path.
    const auto copy = LatFeedback::trimmedLogCopy(log, 3);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, LatFeedback::logCopyFile());
    EXPECT_TRUE(copy->startsWith(LatTestEnv::home() + '/'));
    EXPECT_TRUE(copy->endsWith("/Lattimo-feedback/Lattimo-engine-log.txt"));
    EXPECT_EQ(modeOf(LatFeedback::logCopyFolder()), 0700u);
    EXPECT_EQ(modeOf(*copy), 0600u);
    QFile file(*copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), numberedLines(8, 10));
    file.close();

    // A later copy replaces it.
    ASSERT_TRUE(LatFeedback::trimmedLogCopy(log, 1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "line 10\n");
    file.close();

    // A link put where the folder should be is not followed.
    const QString elsewhere = dir.filePath("elsewhere");
    QDir().mkpath(elsewhere);
    QDir(LatFeedback::logCopyFolder()).removeRecursively();
    // A symlink stands where the folder belongs. The copy is refused, and nothing lands in the
    // folder it points to.
    ASSERT_TRUE(QFile::link(elsewhere, LatFeedback::logCopyFolder()));
    EXPECT_EQ(LatFeedback::trimmedLogCopy(log, 1), std::nullopt);
    EXPECT_TRUE(QDir(elsewhere).isEmpty());

    // No log, no copy.
    EXPECT_EQ(LatFeedback::trimmedLogCopy(dir.filePath("missing.log"), 1), std::nullopt);
}

TEST(Feedback, TheLogCopyIsNeverWrittenThroughWhatOthersPlanted)
{
    LatTestEnv::isolateHome();
    QTemporaryDir dir;
    const QString log = dir.filePath("engine.log");
    writeFile(log, numberedLines(1, 10));
    const QString folder = LatFeedback::logCopyFolder();
    const QString victim = dir.filePath("victim.txt");
    writeFile(victim, "precious\n");

    // A folder once open to others is refused as it is, not narrowed: what was planted in
    // it meanwhile stays out of reach, and the folder keeps its mode.
    for (const unsigned wide : {0755u, 0770u, 0707u, 0701u}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(wide)), 0);
        ASSERT_TRUE(QFile::link(victim, LatFeedback::logCopyFile()));
        EXPECT_EQ(LatFeedback::trimmedLogCopy(log, 3), std::nullopt) << std::oct << wide;
        EXPECT_EQ(modeOf(folder), wide);
        EXPECT_TRUE(QFileInfo(LatFeedback::logCopyFile()).isSymLink());
        // The folder still holds only the planted link: no copy and no temporary file is left
        // beside it.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Lattimo-engine-log.txt"});
        EXPECT_TRUE(QDir(folder).removeRecursively());
    }

    // In a private folder a link named like the copy is replaced by the copy; the file it
    // pointed at is never written.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    ASSERT_TRUE(QFile::link(victim, LatFeedback::logCopyFile()));
    // With mode 0700 the copy goes ahead and replaces the link itself.
    EXPECT_EQ(LatFeedback::trimmedLogCopy(log, 3), LatFeedback::logCopyFile());
    EXPECT_FALSE(QFileInfo(LatFeedback::logCopyFile()).isSymLink());
    EXPECT_EQ(modeOf(LatFeedback::logCopyFile()), 0600u);
    QFile copy(LatFeedback::logCopyFile());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), numberedLines(8, 10));
    QFile original(victim);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The file the link pointed at keeps its contents.
    EXPECT_EQ(original.readAll(), "precious\n");
}

TEST(Feedback, ComposeOpensTheMailtoLinkWithOrWithoutDiagnostics)
{
    LatTestEnv::isolateHome();
    // For this scope the workspace service is the fake, whose opened list gains each URL that
    // compose opens.
    LatScopedFake<LatWorkspaceService, FakeWorkspace> workspace;
    writeFile(LatFeedback::engineLogFile(), numberedLines(1, 3));
    EXPECT_TRUE(LatFeedback::engineLogFile().startsWith(LatPaths::logsDir() + '/'));

    // Without diagnostics: no report, no copy.
    EXPECT_EQ(LatFeedback::compose(LatFeedbackKind::idea, "More gaps\n", false),
              LatFeedback::ComposeResult::mailto(std::nullopt));
    ASSERT_EQ(workspace->opened.size(), 1);
    const QUrl plain = workspace->opened.last();
    EXPECT_EQ(plain.scheme(), "mailto");
    EXPECT_EQ(plain.path(), LatApp::feedbackEmail());
    // The subject takes the kind's name and the trimmed message; the body is the trimmed message
    // alone.
    EXPECT_EQ(plain.query(QUrl::FullyDecoded), "subject=Lattimo Idea: More gaps&body=More gaps");
    EXPECT_FALSE(QFileInfo::exists(LatFeedback::logCopyFile()));

    // With diagnostics: the report follows the message, and the log copy is made.
    const auto result = LatFeedback::compose(LatFeedbackKind::bug, "It broke", true);
    EXPECT_EQ(result, LatFeedback::ComposeResult::mailto(LatFeedback::logCopyFile()));
    const QString query = workspace->opened.last().query(QUrl::FullyDecoded);
    EXPECT_TRUE(query.startsWith("subject=Lattimo Bug: It broke&body=It broke\n\nDiagnostics\nApp: Lattimo "))
        << query.toStdString();
    // The diagnostics report ends with the engine's state, which is stopped because this test
    // never starts it.
    EXPECT_TRUE(query.endsWith("\nEngine: stopped"));
    EXPECT_TRUE(QFileInfo::exists(LatFeedback::logCopyFile()));

    // No log: the message goes all the same, without a copy to attach.
    QFile::remove(LatFeedback::engineLogFile());
    QFile::remove(LatFeedback::logCopyFile());
    // With diagnostics asked for but no log, the mail still opens and the result carries no copy.
    EXPECT_EQ(LatFeedback::compose(LatFeedbackKind::bug, "x", true), LatFeedback::ComposeResult::mailto(std::nullopt));

    // Nothing takes the link.
    workspace->opens = false;
    EXPECT_EQ(LatFeedback::compose(LatFeedbackKind::other, "x", false), LatFeedback::ComposeResult::failed());
}
