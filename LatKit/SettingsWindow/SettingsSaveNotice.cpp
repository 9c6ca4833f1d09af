/*
 * Shows the settings store's save error as one label line: the constructor registers its
 * accessible role and fills the line silently, then each saveErrorChanged rebuilds it with
 * speaking allowed.
 */
#include "SettingsWindow/SettingsSaveNotice.h"

#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatAccessibleAnnouncement.h"
#include "Kit/LatAccessibleRegistration.h"

SettingsSaveNotice::SettingsSaveNotice(QWidget* parent)
    : LatLabel(QString(), LatTheme::sans(12, QFont::Medium), LatTheme::danger, parent)
{
    // Static, so the accessible factory is registered once, however many notices are made.
    static const LatAccessibleRegistration accessible{
        {"SettingsSaveNotice", latAccessibleRole<QAccessible::StaticText>},
    };
    setObjectName(QStringLiteral("settingsSaveNotice"));
    connect(&LatSettingsStore::shared(), &LatSettingsStore::saveErrorChanged, this, [this] { refresh(true); });
    refresh(false);
}

QString SettingsSaveNotice::message(const QString& reason) { return tr("Couldn't save settings: %1").arg(reason); }

void SettingsSaveNotice::refresh(bool announce)
{
    const QString reason = LatSettingsStore::shared().saveError();
    const QString line = reason.isEmpty() ? QString() : message(reason);
    // Compared before setText, so a repeated signal with the same reason says nothing.
    const bool changed = line != text();
    setText(line);
    setVisible(!reason.isEmpty());
    // Only the shown page speaks: a page on its way out is hidden already.
    if (announce && changed && isVisible())
        latAccessibleAnnounce(this, line);
}
