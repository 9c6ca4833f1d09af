/*
 * Gives the settings window's scene: its id with a factory that makes a bare titled widget, at
 * least 680 by 460, opening at 760 by 540.
 */
#include "Settings/SettingsWindow.h"

#include "Core/App/LatWindowId.h"

#include <QCoreApplication>

LatWindowScene latSettingsWindow()
{
    return {LatWindowId::settings, [] {
                auto* w = new QWidget;
                w->setWindowTitle(QCoreApplication::translate("Lattimo", "Settings"));
                w->setMinimumSize(680, 460);
                w->resize(760, 540);
                w->setAutoFillBackground(true);
                return w;
            }};
}
