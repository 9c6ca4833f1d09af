/*
 * A kit pill button always in the settings pages' compact style, chosen by kind.
 */
#pragma once

#include "Kit/LatPillButton.h"
#include "SettingsWindow/SettingsPillButtonStyle.h"

#include <QString>
#include <QWidget>

class SettingsPillButton : public LatPillButton
{
    Q_OBJECT
public:
    SettingsPillButton(SettingsPillButtonStyle::Kind kind, const QString& text, QWidget* parent = nullptr);
};
