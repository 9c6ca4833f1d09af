#include "Settings/AboutWindow.h"

#include "Core/App/LatApp.h"
#include "Core/App/LatWindowId.h"

#include <QCoreApplication>

LatWindowScene latAboutWindow()
{
    return {LatWindowId::about, [] {
                auto* w = new QWidget;
                w->setWindowTitle(QCoreApplication::translate("Lattimo", "About %1").arg(LatApp::name()));
                w->setFixedSize(420, 400);
                w->setAutoFillBackground(true);
                return w;
            }};
}
