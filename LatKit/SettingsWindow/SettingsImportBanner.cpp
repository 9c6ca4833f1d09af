#include "SettingsWindow/SettingsImportBanner.h"

#include "Core/Engine/LatFirstLaunch.h"
#include "SettingsWindow/SettingsGroup.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsPillButtonStyle.h"
#include "SettingsWindow/SettingsRow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVBoxLayout>

SettingsImportBanner::SettingsImportBanner(QWidget* parent)
    : QWidget(parent), m_importable(LatFirstLaunch::importableConfig())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_importable) {
        // Takes no room on the page.
        setVisible(false);
        return;
    }
    m_button = new SettingsPillButton(SettingsPillButtonStyle::Kind::primary,
                                      QCoreApplication::translate("SettingsImportBanner", "Import"));
    auto* group = new SettingsGroup;
    group->addWidget(
        new SettingsRow(QCoreApplication::translate("SettingsImportBanner", "Existing Paneru config found"),
                        caption(*m_importable), QStringLiteral("square.and.arrow.down"), QString(), m_button));
    layout->addWidget(group);
    connect(m_button, &QAbstractButton::clicked, this, &SettingsImportBanner::import);
}

QString SettingsImportBanner::caption(const QString& path)
{
    return QCoreApplication::translate("SettingsImportBanner", "Import %1 and keep editing it by hand.")
        .arg(QFileInfo(path).fileName());
}

void SettingsImportBanner::import()
{
    // The import looks for the candidates again, so a file that went away since the banner
    // appeared gives way to the next one, or to a quiet failure.
    m_imported = LatFirstLaunch::importExisting();
    if (m_imported)
        setVisible(false);
}
