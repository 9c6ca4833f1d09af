#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

class QDBusVariant;

// The XDG desktop portal's Settings interface: desktop preferences such as the colour
// scheme and reduced motion, read once and followed through SettingChanged.
class LatPortalSettings : public QObject
{
    Q_OBJECT
public:
    explicit LatPortalSettings(QObject* parent = nullptr);

    // The value under namespace/key, unwrapped from its variants; none when there is no
    // session bus, no portal, or no such setting.
    std::optional<QVariant> read(const QString& ns, const QString& key) const;

signals:
    void settingChanged(const QString& ns, const QString& key, const QVariant& value);

private slots:
    void onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);

private:
    bool m_connected = false;
};
