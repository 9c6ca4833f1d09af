#pragma once

#include "Platform/UpdateFramework.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

// The application's side of the software-update framework: it creates the framework's
// standard updater controller (started only when the information list names an update feed),
// mirrors whether a check can start, starts checks the user asks for, reads the feed the
// framework fetched (Core/LatUpdaterFeed.h) and, as the delegate of the framework's user
// interface, keeps the version of an update that a scheduled check found until the user has
// attended to it, so the menu can offer it. Main thread only.
class LatUpdater : public QObject, public LatUpdaterDelegate, public LatUpdateUserDriverDelegate
{
    Q_OBJECT
    // Empty (std::nullopt) while no update from a scheduled check waits for the user.
    Q_PROPERTY(std::optional<QString> availableVersion READ availableVersion NOTIFY availableVersionChanged)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
public:
    // The one updater of the application, created on first use.
    static LatUpdater& shared();

    // The application uses shared(); a separate instance (tests) has its own controller.
    explicit LatUpdater(QObject* parent = nullptr);
    ~LatUpdater() override;

    std::optional<QString> availableVersion() const { return m_availableVersion; }
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }

    // A user-initiated check; the framework's window answers the user.
    void checkForUpdates();

    LatUpdaterController* controller() const { return m_controller.get(); }

    // The framework's updater reads the feed and orders versions here.
    std::variant<LatUpdateItem, QString> updateFromFeed(const QByteArray& feed) const override;
    std::optional<int> compareVersions(const QString& a, const QString& b) const override;

    // The framework's user interface reports here.
    bool supportsGentleScheduledUpdateReminders() const override;
    void willHandleShowingUpdate(bool handleShowingUpdate, const LatUpdateItem& update,
                                 const LatUserUpdateState& state) override;
    void didReceiveUserAttention(const LatUpdateItem& update) override;
    void willFinishUpdateSession() override;

signals:
    void availableVersionChanged();
    void canCheckForUpdatesChanged();

private:
    void setAvailableVersion(const std::optional<QString>& version);
    void setCanCheckForUpdates(bool canCheck);

    std::optional<QString> m_availableVersion;
    bool m_canCheckForUpdates = false;
    std::unique_ptr<LatUpdaterController> m_controller;
};
