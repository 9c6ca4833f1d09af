#include "MenuBar/LatMenuContent.h"

#include "Core/App/LatApplication.h"
#include "Core/App/LatSettingsNavigation.h"
#include "Core/App/LatWindowId.h"
#include "Core/Services/LatUpdater.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatMenuTitle.h"
#include "Kit/LatWindowRouter.h"
#include "MenuBar/LatMenuAccessibility.h"
#include "MenuBar/LatMenuEngine.h"
#include "MenuBar/LatMenuSetup.h"
#include "MenuBar/LatMenuShortcuts.h"
#include "MenuBar/LatMenuStyle.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>

namespace {

void openWindow(const QString& id) { LatWindowRouter::shared().open(id); }

} // namespace

LatMenuContent::LatMenuContent(LatMenuEngine& engine, LatUpdater& updates, LatMenuSetup& setup, LatSettingsStore& store,
                               QObject* parent)
    : QObject(parent), m_engine(engine), m_updates(updates), m_checker(setup), m_menu(std::make_unique<QMenu>())
{
    QMenu& menu = *m_menu;
    menu.setToolTipsVisible(true);
    latStyleMenu(&menu);

    m_setupItem = menu.addAction(tr("⚠ Setup needs attention…"));
    // The sign is drawn, not read.
    latSetMenuItemSpokenText(m_setupItem, tr("Setup needs attention…"));
    connect(m_setupItem, &QAction::triggered, this, [] {
        LatSettingsNavigation::shared().setSelection(SettingsSection::setup);
        openWindow(LatWindowId::settings);
    });
    m_setupDivider = menu.addSeparator();

    m_crash = menu.addAction(QString());
    m_crash->setEnabled(false); // a status line, not a command
    m_tilingDivider = menu.addSeparator();

    m_tiling = menu.addAction(QString());
    m_tiling->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(m_tiling, &QAction::triggered, this, [this] {
        if (m_engine.isRunning())
            m_engine.stop();
        else
            m_engine.start();
    });
    menu.addSeparator();

    m_settings = menu.addAction(tr("Settings…"));
    m_settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    connect(m_settings, &QAction::triggered, this, [] { openWindow(LatWindowId::settings); });

    m_shortcuts = std::make_unique<LatShortcutsMenu>(engine, store, &menu);
    latStyleMenu(m_shortcuts->menu());

    m_onboarding = menu.addAction(tr("Show Onboarding"));
    connect(m_onboarding, &QAction::triggered, this, [] { openWindow(LatWindowId::onboarding); });

    m_copyRule = menu.addAction(tr("Copy Window Rule"));
    // The engine puts the rule on the clipboard itself; the app only asks for it.
    connect(m_copyRule, &QAction::triggered, this, [this] {
        m_engine.send({QStringLiteral("window"), QStringLiteral("copyrule")});
    });

    m_feedback = menu.addAction(tr("Report a Bug or Send Feedback…"));
    connect(m_feedback, &QAction::triggered, this, [] { openWindow(LatWindowId::feedback); });

    m_update = menu.addAction(QString());
    latSetMenuItemSpokenText(m_update, QString());
    connect(m_update, &QAction::triggered, this, [this] { m_updates.checkForUpdates(); });
    menu.addSeparator();

    m_about = menu.addAction(tr("About Lattimo"));
    connect(m_about, &QAction::triggered, this, [] { openWindow(LatWindowId::about); });

    m_quit = menu.addAction(tr("Quit Lattimo"));
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(m_quit, &QAction::triggered, this, [] { LatApplication::quit(); });

    connect(&engine, &LatMenuEngine::stateChanged, this, &LatMenuContent::refresh);
    connect(&setup, &LatMenuSetup::changed, this, &LatMenuContent::refresh);
    connect(&updates, &LatUpdater::availableVersionChanged, this, &LatMenuContent::refresh);
    connect(&updates, &LatUpdater::canCheckForUpdatesChanged, this, &LatMenuContent::refresh);
    refresh();
}

// The submenu goes first: it belongs to the menu, which must outlive it.
LatMenuContent::~LatMenuContent() { m_shortcuts.reset(); }

void LatMenuContent::refresh()
{
    const bool needsSetup = m_checker.hasRequiredFailure();
    m_setupItem->setVisible(needsSetup);
    m_setupDivider->setVisible(needsSetup);

    const auto state = m_engine.state();
    const bool crashed = state.kind == EngineController::StateKind::crashed;
    const bool running = state.kind == EngineController::StateKind::running;
    if (crashed) {
        // A message can be long (it may quote the engine's log): the line shows its start,
        // the tooltip all of it.
        const QString line = tr("Engine stopped: %1").arg(state.message);
        const QString shown = QFontMetrics(m_menu->font()).elidedText(line, Qt::ElideRight, crashLineMaxWidth);
        m_crash->setText(latPlainMenuTitle(shown));
        // Always rich text with the message escaped, so that nothing in it reads as markup.
        m_crash->setToolTip(shown == line ? QString() : QStringLiteral("<qt>%1</qt>").arg(line.toHtmlEscaped()));
    }
    m_crash->setVisible(crashed);
    // Separates the crash line from the commands; with only the set-up warning above, its own
    // divider does that, and with neither the menu starts without one.
    m_tilingDivider->setVisible(crashed);

    m_tiling->setText(running ? tr("Pause Tiling") : tr("Resume Tiling"));
    m_copyRule->setEnabled(running);

    const auto version = m_updates.availableVersion();
    m_update->setText(version ? tr("● Update available: %1…").arg(latPlainMenuTitle(*version))
                              : tr("Check for Updates…"));
    // The dot is drawn, not read; the version is read as written ("&" isn't a mnemonic here).
    latSetMenuItemSpokenText(m_update, version ? tr("Update available: %1…").arg(*version) : QString());
    m_update->setEnabled(m_updates.canCheckForUpdates());
}
