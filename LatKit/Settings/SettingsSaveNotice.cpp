/*
 * Shows the shared settings store's save error as one danger-coloured line. The constructor
 * connects refresh() to saveErrorChanged and calls it once, so the line matches the store from the
 * start.
 */
#include "Settings/SettingsSaveNotice.h"

#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatAccessibility.h"

SettingsSaveNotice::SettingsSaveNotice(QWidget* parent)
    : LatText(QString(), LatTheme::sans(12, QFont::Medium), LatTheme::danger, parent)
{
    static const LatAccessibleRegistration accessible{
        {"SettingsSaveNotice", latAccessibleRole<QAccessible::StaticText>},
    };
    setObjectName(QStringLiteral("settingsSaveNotice"));
    connect(&LatSettingsStore::shared(), &LatSettingsStore::saveErrorChanged, this, &SettingsSaveNotice::refresh);
    refresh();
}

QString SettingsSaveNotice::message(const QString& reason) { return tr("Couldn't save settings: %1").arg(reason); }

void SettingsSaveNotice::refresh()
{
    const QString reason = LatSettingsStore::shared().saveError();
    // An empty reason means the last save worked: the text and accessible name are cleared and the
    // line is hidden.
    const QString text = reason.isEmpty() ? QString() : message(reason);
    setText(text);
    setAccessibleName(text);
    setVisible(!reason.isEmpty());
}
