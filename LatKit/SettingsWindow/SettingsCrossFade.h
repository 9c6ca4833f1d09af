#pragma once

#include <QPixmap>
#include <QWidget>

// Eases `widget` into a new look: `before` (the widget grabbed before the change) is laid over
// it and fades out with LatTheme::ease, so rows that came, went or changed blend into place. At
// once (nothing laid over) under reduce motion. The cover takes no input and goes when it ends;
// it is the widget's child named "settingsCrossFade".
void settingsCrossFade(QWidget* widget, const QPixmap& before);
