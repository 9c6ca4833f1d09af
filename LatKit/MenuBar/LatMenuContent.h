#pragma once

#include <QObject>
#include <QString>
#include <memory>

class LatMenuEngine;
class LatMenuSetup;
class LatSettingsStore;
class LatShortcutsMenu;
class LatUpdater;
class QAction;
class QMenu;

// The status item's menu, top to bottom: the set-up warning and the crashed engine's message
// (only while they apply), pause or resume, the way into every window, the "Shortcuts"
// submenu, the update check and Quit. It is one persistent QMenu: the actions are made once
// and follow the engine, the set-up checker, the updater and the settings the moment any of
// them changes, so an open menu is never stale.
class LatMenuContent : public QObject
{
    Q_OBJECT
public:
    LatMenuContent(LatMenuEngine& engine, LatUpdater& updates, LatMenuSetup& setup, LatSettingsStore& store,
                   QObject* parent = nullptr);
    ~LatMenuContent() override;

    QMenu* menu() const { return m_menu.get(); }
    LatShortcutsMenu& shortcuts() const { return *m_shortcuts; }

    QAction* setupAction() const { return m_setupItem; }
    QAction* crashLine() const { return m_crash; }
    QAction* tilingAction() const { return m_tiling; }
    QAction* settingsAction() const { return m_settings; }
    QAction* onboardingAction() const { return m_onboarding; }
    QAction* copyWindowRuleAction() const { return m_copyRule; }
    QAction* feedbackAction() const { return m_feedback; }
    QAction* updateAction() const { return m_update; }
    QAction* aboutAction() const { return m_about; }
    QAction* quitAction() const { return m_quit; }

    // The widest a crash message is shown, in pixels; the whole message is the line's tooltip.
    static constexpr int crashLineMaxWidth = 560;

private:
    void refresh();

    LatMenuEngine& m_engine;
    LatUpdater& m_updates;
    LatMenuSetup& m_checker;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<LatShortcutsMenu> m_shortcuts;

    QAction* m_setupItem = nullptr;
    QAction* m_setupDivider = nullptr;
    QAction* m_crash = nullptr;
    QAction* m_tilingDivider = nullptr;
    QAction* m_tiling = nullptr;
    QAction* m_settings = nullptr;
    QAction* m_onboarding = nullptr;
    QAction* m_copyRule = nullptr;
    QAction* m_feedback = nullptr;
    QAction* m_update = nullptr;
    QAction* m_about = nullptr;
    QAction* m_quit = nullptr;
};
