// The localisable texts: what the code looks up is what lupdate extracts into the committed
// catalogue (translations/lattimo.ts), under the same context, and a translation that lrelease
// builds from it reaches the windows through the application's loader.
#include "Core/App/LatTranslations.h"
#include "Core/App/LatWindowId.h"
#include "Core/Services/LatUpdater.h"
#include "Core/Services/LatUpdaterFeed.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Core/Settings/LatShortcuts.h"
#include "Core/Settings/LatSystemHotkeys.h"
#include "Feedback/LatFeedbackWindow.h"
#include "Kit/LatWindowRouter.h"
#include "MenuBar/LatMenuContent.h"
#include "Onboarding/OnboardingPageArea.h"
#include "Onboarding/OnboardingSegment.h"
#include "Onboarding/OnboardingWindow.h"
#include "Platform/fake/FakeInfoList.h"
#include "Platform/fake/FakeUpdateFramework.h"
#include "Platform/fake/LatScopedFake.h"
#include "SettingsWindow/AboutWindow.h"
#include "SettingsWindow/LayoutPage.h"
#include "SettingsWindow/SettingsImportBanner.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsRootView.h"
#include "SettingsWindow/SettingsRow.h"
#include "SettingsWindow/SettingsWindow.h"
#include "SettingsWindow/ShortcutEditor.h"
#include "Updates/LatUpdateWindow.h"
#include "support/FakeMenuSources.h"
#include "support/LatTestEnv.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QMenu>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A message as lupdate extracts it and QTranslator is asked for it.
using Message = std::pair<QString, QString>; // context, source

QString sourceRoot() { return QStringLiteral(LAT_TEST_SOURCE_DIR "/.."); }
QString cataloguePath() { return sourceRoot() + QStringLiteral("/translations/lattimo.ts"); }

struct Catalogue
{
    QSet<Message> messages;
    QStringList translated; // sources whose translation isn't empty
    QString error;

    static Catalogue read(const QString& path)
    {
        Catalogue c;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            c.error = path + QStringLiteral(": ") + file.errorString();
            return c;
        }
        QXmlStreamReader xml(&file);
        QString context;
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
                c.messages.insert({context, source});
            } else if (xml.name() == QLatin1String("translation")) {
                if (!xml.readElementText(QXmlStreamReader::IncludeChildElements).isEmpty())
                    c.translated.append(source);
            }
        }
        if (xml.hasError())
            c.error = path + QStringLiteral(": ") + xml.errorString();
        return c;
    }
};

QString listed(const QSet<Message>& messages)
{
    QStringList lines;
    for (const Message& m : messages)
        lines.append(m.first + QStringLiteral(" | ") + m.second);
    lines.sort();
    return lines.join(u'\n');
}

// Qt looks up its own texts too (in contexts such as "QShortcut"); those aren't ours to
// catalogue. One of our sources asked for under a Qt class's name would be a tr() in a class
// without Q_OBJECT, so it still counts.
bool ours(const Message& m, const QSet<QString>& ourSources)
{
    return !m.first.startsWith(u'Q') || ourSources.contains(m.second);
}

// Records every lookup and answers those of the catalogue with the source in angle quotes,
// so a text that shows them went through its catalogued context.
class RecordingTranslator : public QTranslator
{
public:
    explicit RecordingTranslator(QSet<Message> catalogued) : m_catalogued(std::move(catalogued)) {}

    static QString marked(const QString& source) { return u'\u2039' + source + u'\u203A'; }

    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const Message m{QString::fromUtf8(context), QString::fromUtf8(source)};
        const QMutexLocker lock(&m_mutex); // Qt may look up texts on other threads too
        asked.insert(m);
        return m_catalogued.contains(m) ? marked(m.second) : QString();
    }
    bool isEmpty() const override { return false; }

    mutable QSet<Message> asked; // read once the translator is removed

private:
    QSet<Message> m_catalogued;
    mutable QMutex m_mutex;
};

SettingsRow* rowTitled(const QWidget* root, const QString& title)
{
    for (SettingsRow* row : root->findChildren<SettingsRow*>()) {
        if (row->title() == title)
            return row;
    }
    return nullptr;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    file.write(bytes);
}

// Runs one of Qt's linguist tools; gives its error output, or fails.
QString runTool(const QString& name, const QStringList& arguments)
{
    const QString tool = QLibraryInfo::path(QLibraryInfo::BinariesPath) + u'/' + name;
    EXPECT_TRUE(QFileInfo(tool).isExecutable()) << qPrintable(tool) << " (qt6-l10n-tools)";
    QProcess process;
    process.start(tool, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << qPrintable(name);
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << qPrintable(name);
    EXPECT_EQ(process.exitCode(), 0) << qPrintable(name) << ": " << qPrintable(errors);
    return errors;
}

// A hotkey record the built-in names don't know, so it takes the fallback name.
QJsonObject unknownHotkey()
{
    const QJsonObject value{{"parameters", QJsonArray{65535, 0, 262144}}};
    return QJsonObject{{"9999", QJsonObject{{"enabled", true}, {"value", value}}}};
}

} // namespace

// The committed catalogue is what the lupdate target makes of today's sources: every message
// the code marks, under its context, and nothing the code no longer has. English only.
TEST(Translations, CatalogueIsWhatLupdateExtractsFromTheSources)
{
    const Catalogue committed = Catalogue::read(cataloguePath());
    ASSERT_TRUE(committed.error.isEmpty()) << qPrintable(committed.error);
    EXPECT_TRUE(committed.translated.isEmpty()) << qPrintable(committed.translated.join(u'\n'));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath(QStringLiteral("lattimo.ts"));
    const QString errors = runTool(QStringLiteral("lupdate"),
                                   {sourceRoot() + QStringLiteral("/LatKit"), sourceRoot() + QStringLiteral("/LatApp"),
                                    QStringLiteral("-no-obsolete"), QStringLiteral("-ts"), fresh});
    // Not a word on stderr: each of lupdate's warnings ("Cannot invoke tr() like this", "tr()
    // cannot be called without context", "Discarding unconsumed meta data", a class lacking
    // Q_OBJECT) is a text that no translation would reach.
    EXPECT_EQ(errors, QString());
    const Catalogue extracted = Catalogue::read(fresh);
    ASSERT_TRUE(extracted.error.isEmpty()) << qPrintable(extracted.error);

    EXPECT_EQ(listed(extracted.messages - committed.messages), QString())
        << "missing from translations/lattimo.ts: build the target lattimo_lupdate";
    EXPECT_EQ(listed(committed.messages - extracted.messages), QString())
        << "no longer in the sources: build the target lattimo_lupdate";
}

// Every lookup the windows make while they are built and change state is a catalogued
// message, and its answer is what they show.
TEST(Translations, EveryLookupOfTheWindowsIsACataloguedMessage)
{
    const Catalogue catalogue = Catalogue::read(cataloguePath());
    ASSERT_TRUE(catalogue.error.isEmpty()) << qPrintable(catalogue.error);
    RecordingTranslator translator(catalogue.messages);
    QCoreApplication::installTranslator(&translator);
    const auto marked = &RecordingTranslator::marked;

    // The shortcut catalogue and the workspace bindings.
    EXPECT_EQ(LatShortcuts::action("window_focus_west")->title, marked("Focus left"));
    EXPECT_EQ(LatShortcuts::action("retile")->caption,
              marked("Pull any window that wandered off back into the row on this display."));
    LatSettings settings;
    settings.virtualWorkspacesEnabled = true;
    settings.virtualWorkspaceCount = 2;
    const auto bindings = LatShortcuts::workspaceBindings(settings);
    ASSERT_EQ(bindings.size(), 4);
    EXPECT_EQ(bindings[0].title, marked("Go to workspace 1"));
    EXPECT_EQ(bindings[3].title, marked("Move to workspace 2"));
    // The system hotkey that has no name of its own.
    const QList<SystemHotkey> hotkeys = SystemHotkeys::parse(unknownHotkey());
    const auto unknown
        = std::find_if(hotkeys.cbegin(), hotkeys.cend(), [](const SystemHotkey& h) { return h.id == 9999; });
    ASSERT_NE(unknown, hotkeys.cend());
    EXPECT_EQ(unknown->name, marked("a macOS keyboard shortcut"));

    // The updater's reason for a feed it can't read.
    const auto feed = LatUpdateFeed::parse("{");
    ASSERT_TRUE(std::holds_alternative<LatUpdateFeed::Failure>(feed));
    EXPECT_EQ(std::get<LatUpdateFeed::Failure>(feed).reason, marked("The update information couldn't be read."));

    // Every settings page: first as on a first launch with a config of the user's own to
    // import, then in canvas mode (the badges of what it doesn't use) with a stacking app rule
    // and a changed shortcut.
    writeFile(LatTestEnv::home() + QStringLiteral("/.paneru.toml"), "[options]\n");
    auto buildPages = [&](const std::function<void(SettingsSection, QWidget*)>& check) {
        for (const SettingsSection section : SettingsSection::allCases()) {
            std::unique_ptr<QWidget> page(SettingsRootView::detail(section));
            page->resize(760, 540);
            page->show();
            check(section, page.get());
        }
    };
    buildPages([&](SettingsSection section, QWidget* page) {
        if (section == SettingsSection::general) {
            auto* banner = page->findChild<SettingsImportBanner*>();
            ASSERT_NE(banner, nullptr);
            EXPECT_NE(rowTitled(banner, marked("Existing Paneru config found")), nullptr);
            ASSERT_NE(banner->importButton(), nullptr);
            EXPECT_EQ(banner->importButton()->text(), marked("Import"));
            EXPECT_NE(rowTitled(page, marked("Start at login")), nullptr);
        }
        if (section == SettingsSection::layout) {
            EXPECT_NE(rowTitled(page, marked("Top")), nullptr) << "a label from a table";
            EXPECT_NE(rowTitled(page, marked("New window width")), nullptr);
        }
        if (section == SettingsSection::shortcuts) {
            EXPECT_NE(rowTitled(page, marked("Mod key")), nullptr);
        }
    });
    LatSettingsStore::shared().update([](LatSettings& s) {
        s.setLayoutMode(LatSettings::LayoutMode::canvas);
        s.appRules
            = {AppRule(QStringLiteral("org.example.editor"), QStringLiteral("Editor"), RuleAction::width(0.5), true)};
        LatShortcuts::turnOff(QStringLiteral("window_focus_west"), s);
    });
    buildPages([&](SettingsSection section, QWidget* page) {
        if (section == SettingsSection::appRules) {
            EXPECT_NE(rowTitled(page, marked("Keep this app's windows in one column")), nullptr);
        }
    });

    // The shortcut editor and its messages.
    {
        ShortcutEditor editor(*LatShortcuts::action("window_focus_east"), [] {});
        for (const bool recorded : {false, true}) {
            ShortcutEditor::primaryButtonFor(recorded, {LatShortcuts::Conflict::system(QStringLiteral("-"))});
            ShortcutEditor::primaryButtonFor(recorded, {LatShortcuts::Conflict::lattimo("a", "-", true)});
            ShortcutEditor::primaryButtonFor(recorded, {LatShortcuts::Conflict::lattimo("a", "-", true),
                                                        LatShortcuts::Conflict::lattimo("b", "-", true)});
        }
        for (const bool changeable : {false, true})
            ShortcutEditor::conflictText(LatShortcuts::Conflict::lattimo("a", "-", changeable));
        EXPECT_EQ(ShortcutEditor::conflictText(LatShortcuts::Conflict::system(QStringLiteral("Spotlight"))),
                  marked("macOS uses this for \u201C%1\u201D. One of them may stop working; you can change it in "
                         "System Settings \u203A Keyboard \u203A Keyboard Shortcuts.")
                      .arg("Spotlight"));
        EXPECT_EQ(ShortcutEditor::unusableKeyText(),
                  marked("Lattimo can't use that key. Try a letter, number, arrow or F-key."));
        EXPECT_EQ(ShortcutEditor::needsModifierText(),
                  marked("Add \u2303, \u2325 or \u2318 so the shortcut doesn't get in the way of typing."));
    }

    // The windows the router opens, the update window in each state and the status menu.
    auto& router = LatWindowRouter::shared();
    for (const LatWindowFactory& factory :
         {latSettingsWindow(), latOnboardingWindow(), latAboutWindow(), latFeedbackWindow()})
        router.registerWindow(factory);
    for (const QString& id :
         {LatWindowId::settings, LatWindowId::onboarding, LatWindowId::about, LatWindowId::feedback})
        ASSERT_NE(router.open(id), nullptr) << qPrintable(id);
    EXPECT_EQ(router.window(LatWindowId::feedback)->windowTitle(), marked("Send feedback"));
    {
        LatUpdateWindow update;
        update.show();
        update.showChecking([] {});
        LatUpdateItem item;
        item.displayVersion = QStringLiteral("2.0.0");
        update.showUpdateFound(item, QStringLiteral("1.0.0"), [](auto) {});
        update.showUpToDate(QStringLiteral("1.0.0"));
        update.showCheckFailed(QStringLiteral("-"));
        EXPECT_EQ(update.windowTitle(), marked("Software Update"));
    }
    {
        LatScopedFake<LatInfoListService, FakeInfoList> info{QJsonObject{}};
        LatScopedFake<LatUpdateFrameworkService, FakeUpdateFramework> framework;
        LatUpdater updates;
        FakeMenuEngine engine;
        FakeMenuSetup setup;
        LatMenuContent content{engine, updates, setup, LatSettingsStore::shared()};
        engine.setState(EngineController::State::stopped());
        setup.setFailure(true);
        bool settingsItem = false;
        for (const QAction* action : content.menu()->actions())
            settingsItem = settingsItem || action->text() == marked("Settings\u2026");
        EXPECT_TRUE(settingsItem);
    }

    QCoreApplication::removeTranslator(&translator);
    QSet<QString> ourSources;
    for (const Message& m : catalogue.messages)
        ourSources.insert(m.second);
    QSet<Message> uncatalogued;
    qsizetype catalogued = 0;
    for (const Message& m : std::as_const(translator.asked)) {
        if (catalogue.messages.contains(m))
            ++catalogued;
        else if (ours(m, ourSources))
            uncatalogued.insert(m);
    }
    EXPECT_EQ(listed(uncatalogued), QString()) << "looked up but not in translations/lattimo.ts";
    // Not a vacuous pass: the windows asked for most of the catalogue (what they leave is
    // mostly the engine's, the login item's and the network's other states).
    EXPECT_GT(catalogued, catalogue.messages.size() * 3 / 4);
}

// A translation that lrelease builds is installed for the locale it is named for, before the
// catalogue is built, and reaches the shortcut titles, a settings label and the import banner.
// Another locale, or an English catalogue under the bare name, installs nothing.
TEST(Translations, TheLoaderInstallsTheLocalesTranslationBuiltByLrelease)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("lattimo_de.ts")), R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context><name>LatShortcuts</name>
  <message><source>Focus left</source><translation>Fokus links</translation></message>
  <message><source>Go to workspace %lld</source><translation>Arbeitsbereich %lld zeigen</translation></message>
</context>
<context><name>LayoutPage</name>
  <message><source>Top</source><translation>Oben</translation></message>
</context>
<context><name>SettingsImportBanner</name>
  <message><source>Import</source><translation>Importieren</translation></message>
</context>
</TS>
)");
    const QString folder = dir.filePath(QStringLiteral("i18n"));
    QDir().mkpath(folder);
    runTool(QStringLiteral("lrelease"), {dir.filePath(QStringLiteral("lattimo_de.ts")), QStringLiteral("-qm"),
                                         folder + QStringLiteral("/lattimo_de.qm")});
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/lattimo_de.qm")));

    EXPECT_FALSE(LatTranslations::install(QLocale(QStringLiteral("fr_FR")), folder));
    EXPECT_EQ(QCoreApplication::translate("LatShortcuts", "Focus left"), "Focus left");

    ASSERT_TRUE(LatTranslations::install(QLocale(QStringLiteral("de_AT")), folder));
    EXPECT_EQ(LatShortcuts::action("window_focus_west")->title, "Fokus links");
    EXPECT_EQ(LatShortcuts::action("window_focus_east")->title, "Focus right"); // untranslated: English
    LatSettings settings;
    settings.virtualWorkspacesEnabled = true;
    EXPECT_EQ(LatShortcuts::workspaceBindings(settings)[2].title, "Arbeitsbereich 2 zeigen");
    {
        LayoutPage page;
        EXPECT_NE(rowTitled(&page, QStringLiteral("Oben")), nullptr);
    }
    writeFile(LatTestEnv::home() + QStringLiteral("/.paneru.toml"), "[options]\n");
    {
        SettingsImportBanner banner;
        ASSERT_NE(banner.importButton(), nullptr);
        EXPECT_EQ(banner.importButton()->text(), "Importieren");
    }

    // Installing again replaces the translation; a locale with none leaves English.
    EXPECT_FALSE(LatTranslations::install(QLocale(QStringLiteral("fr_FR")), folder));
    EXPECT_EQ(QCoreApplication::translate("SettingsImportBanner", "Import"), "Import");

    // Every translation the build embeds is found for the language it is named for.
    const QStringList embedded
        = QDir(LatTranslations::resourceFolder()).entryList({QStringLiteral("lattimo_*.qm")}, QDir::Files);
    for (const QString& name : embedded) {
        const QString language = name.mid(int(qstrlen("lattimo_"))).chopped(int(qstrlen(".qm")));
        EXPECT_TRUE(LatTranslations::install(QLocale(language))) << qPrintable(name);
    }

    // The English catalogue compiled under the bare name is no translation for any locale.
    const QString bare = dir.filePath(QStringLiteral("bare"));
    QDir().mkpath(bare);
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/lattimo_de.qm"), bare + QStringLiteral("/lattimo.qm")));
    EXPECT_FALSE(LatTranslations::install(QLocale(QStringLiteral("fr_FR")), bare));
    EXPECT_EQ(QCoreApplication::translate("SettingsImportBanner", "Import"), "Import");
    LatTranslations::remove();
}
