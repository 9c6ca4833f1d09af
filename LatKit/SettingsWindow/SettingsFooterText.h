#pragma once

#include "Kit/LatLabel.h"

#include <QWidget>

// A text in `muted` Geist 11.5 whose lines stand 2 further apart than the font's own line
// spacing; a group's footer. It wraps to as many lines as it needs.
class SettingsFooterText : public LatLabel
{
    Q_OBJECT
public:
    explicit SettingsFooterText(const QString& text, QWidget* parent = nullptr);

    static constexpr qreal footerLineSpacing = 2;
};
