/*
 * Pairs the settings window id with a factory that builds a new SettingsRootView, titled and
 * sized, each time it is called.
 */
#include "SettingsWindow/SettingsWindow.h"

#include "Core/App/LatWindowId.h"
#include "SettingsWindow/SettingsRootView.h"

#include <QCoreApplication>

LatWindowFactory latSettingsWindow()
{
    return {LatWindowId::settings, [] {
                auto* w = new SettingsRootView;
                w->setWindowTitle(QCoreApplication::translate("Lattimo", "Settings"));
                w->setMinimumSize(680, 460);
                w->resize(760, 540);
                return w;
            }};
}
