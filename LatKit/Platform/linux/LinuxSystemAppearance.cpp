#include "Platform/SystemAppearance.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariant>

namespace {

constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr auto kPortalInterface = "org.freedesktop.portal.Settings";
constexpr auto kNamespace = "org.freedesktop.appearance";
constexpr auto kKey = "color-scheme";

// The portal wraps the value in one or two variants; unwrap down to the plain value.
QVariant unwrap(QVariant v)
{
    while (v.canConvert<QDBusVariant>() && v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

// The desktop's colour-scheme preference through the XDG desktop portal
// (0 = no preference, 1 = prefer dark, 2 = prefer light). LAT_SYSTEM_APPEARANCE
// ("dark" or "light") overrides it.
class LinuxSystemAppearance final : public LatSystemAppearanceService
{
    Q_OBJECT
public:
    LinuxSystemAppearance()
    {
        const QByteArray forced = qgetenv("LAT_SYSTEM_APPEARANCE").trimmed().toLower();
        if (forced == "dark" || forced == "light") {
            m_dark = forced == "dark";
            return;
        }
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        QDBusInterface portal(kPortalService, kPortalPath, kPortalInterface, bus);
        portal.setTimeout(1000);
        if (!portal.isValid())
            return;
        const QDBusMessage reply = portal.call(QStringLiteral("Read"), QString::fromLatin1(kNamespace),
                                               QString::fromLatin1(kKey));
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            m_dark = unwrap(reply.arguments().constFirst()).toUInt() == 1;
        bus.connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    }

    bool prefersDark() const override { return m_dark; }

private slots:
    void onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value)
    {
        if (ns != QLatin1String(kNamespace) || key != QLatin1String(kKey))
            return;
        const bool dark = unwrap(value.variant()).toUInt() == 1;
        if (dark == m_dark)
            return;
        m_dark = dark;
        emit changed();
    }

private:
    bool m_dark = false;
};

} // namespace

std::unique_ptr<LatSystemAppearanceService> LatSystemAppearanceService::makeDefault()
{
    return std::make_unique<LinuxSystemAppearance>();
}

#include "LinuxSystemAppearance.moc"
