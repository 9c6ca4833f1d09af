#pragma once

#include "Platform/LoginItem.h"
#include "SettingsWindow/EngineStatusPill.h"
#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SettingsRow.h"
#include "SettingsWindow/SettingsToggleRow.h"

#include <QString>
#include <QWidget>
#include <optional>

class LatSegmentedPicker;
class SettingsImportBanner;
class SettingsPillButton;

// The General page of the settings window.
QWidget* latGeneralPage();

// The page: the configuration import offer, start at login, the look of Lattimo's windows,
// the engine's state with a restart, custom-configuration mode with the way to engine.toml,
// and the two focus switches. Controls show the shared store and the engine as they are now
// and follow every change, wherever it came from; only the user's own actions write.
class GeneralSettingsView : public SettingsPage
{
    Q_OBJECT
public:
    explicit GeneralSettingsView(QWidget* parent = nullptr);

    using LoginStatus = LatLoginItemService::Status;

    LoginStatus loginStatus() const { return m_loginStatus; }
    std::optional<QString> loginError() const { return m_loginError; }
    // The start-at-login caption: the last failure, else the status in words.
    QString loginCaption() const;
    // What the start-at-login switch shows.
    bool startAtLogin() const;
    // Registers or removes the login item, keeps the choice in the settings whether that
    // worked or not, and reads the item's status again.
    void setStartAtLogin(bool on);
    // Reads the login item's status again (on showing, on activation, after a change).
    void refreshLoginStatus();

    // Shows engine.toml in the file manager; without one, opens the support folder.
    void revealConfig();
    // Opens engine.toml with the desktop's handler, creating it empty first when missing.
    void openConfig();

    // `path` with the home folder written "~", only where home is a whole leading part of it.
    static QString abbreviatingHome(const QString& path, const QString& home);

    // The engine row as one line, what a screen reader is told once a restart has landed:
    // "Tiling engine: Running. Windows are being tiled".
    QString engineStateLine() const;

    SettingsImportBanner* importBanner() const { return m_importBanner; }
    SettingsToggleRow* loginRow() const { return m_loginRow; }
    SettingsRow* approvalRow() const { return m_approvalRow; }
    SettingsPillButton* openLoginItemsButton() const { return m_openLoginItems; }
    LatSegmentedPicker* appearancePicker() const { return m_appearancePicker; }
    SettingsRow* engineRow() const { return m_engineRow; }
    EngineStatusPill* enginePill() const { return m_enginePill; }
    SettingsPillButton* restartButton() const { return m_restart; }
    SettingsToggleRow* customConfigRow() const { return m_customConfigRow; }
    SettingsRow* configFileRow() const { return m_configFileRow; }
    SettingsPillButton* revealButton() const { return m_reveal; }
    SettingsPillButton* openInEditorButton() const { return m_openInEditor; }
    SettingsToggleRow* focusFollowsMouseRow() const { return m_focusFollowsMouseRow; }
    SettingsToggleRow* mouseFollowsFocusRow() const { return m_mouseFollowsFocusRow; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showLoginState();
    void showSettings();
    void showEngineState();

    LoginStatus m_loginStatus;
    // "Restart" was pressed and the engine hasn't come to rest since: the state it comes to
    // (running or crashed, not the stop on the way) is said to a screen reader.
    bool m_restartPending = false;
    std::optional<QString> m_loginError;

    SettingsImportBanner* m_importBanner;
    SettingsToggleRow* m_loginRow;
    QWidget* m_approvalDivider;
    SettingsRow* m_approvalRow;
    SettingsPillButton* m_openLoginItems;
    LatSegmentedPicker* m_appearancePicker;
    SettingsRow* m_engineRow;
    EngineStatusPill* m_enginePill;
    SettingsPillButton* m_restart;
    SettingsToggleRow* m_customConfigRow;
    SettingsRow* m_configFileRow;
    SettingsPillButton* m_reveal;
    SettingsPillButton* m_openInEditor;
    SettingsToggleRow* m_focusFollowsMouseRow;
    SettingsToggleRow* m_mouseFollowsFocusRow;
};
