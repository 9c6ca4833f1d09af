#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// A window the application can open by its identifier.
struct LatWindowScene
{
    QString id;
    std::function<QWidget*()> make;
};

// Opens windows by identifier: each window is created on first use, then shown, raised and
// activated. Closing a window only hides it, so its state survives until it opens again.
class LatWindowRouter : public QObject
{
    Q_OBJECT
public:
    static LatWindowRouter& shared();
    // The windows it made go with it (in the application it lives as long as the process).
    ~LatWindowRouter() override;

    void registerScene(LatWindowScene scene);
    QStringList sceneIds() const { return m_order; }

    // Opens the window and brings the application to the front; nullptr for an unknown id.
    QWidget* open(const QString& id);
    // The window when it has been created, else nullptr.
    QWidget* window(const QString& id) const;

signals:
    void windowOpened(const QString& id);

private:
    LatWindowRouter() = default;
    QStringList m_order;
    QHash<QString, std::function<QWidget*()>> m_factories;
    QHash<QString, QPointer<QWidget>> m_windows;
};
