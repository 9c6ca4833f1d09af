#pragma once

#include "Kit/LatLabel.h"

#include <QWidget>

// A small accent-coloured label above a title: Geist 13 medium in `accent`.
class LatEyebrow : public LatLabel
{
    Q_OBJECT
public:
    explicit LatEyebrow(const QString& text, QWidget* parent = nullptr);
};
