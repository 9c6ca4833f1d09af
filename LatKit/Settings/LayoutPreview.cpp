#include "Settings/LayoutPreview.h"

#include <QWidget>

// Stands in for the animated preview until it lands: the room it takes, and nothing drawn.
QWidget* latLayoutPreview()
{
    auto* preview = new QWidget;
    preview->setFixedHeight(220);
    return preview;
}
