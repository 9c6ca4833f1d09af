/*
 * Pairs LatWindowId::feedback with a factory that makes a parentless widget titled "Send
 * feedback", fixed at 460 by 420, filling its own background.
 */
#include "LatFeedbackWindow.h"

#include "Core/LatWindowId.h"

#include <QCoreApplication>

LatWindowScene latFeedbackWindow()
{
    return {LatWindowId::feedback, [] {
                auto* w = new QWidget;
                w->setWindowTitle(QCoreApplication::translate("Lattimo", "Send feedback"));
                w->setFixedSize(460, 420);
                w->setAutoFillBackground(true);
                return w;
            }};
}
