#pragma once

#include "Kit/LatLabel.h"

#include <QWidget>

// A group's title above its card: Geist 11.5 medium in `muted`.
class SettingsLabel : public LatLabel
{
    Q_OBJECT
public:
    explicit SettingsLabel(const QString& text, QWidget* parent = nullptr);
};
