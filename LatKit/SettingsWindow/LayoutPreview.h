#pragma once

#include <QWidget>

// The live picture on the Layout page: six mock windows laid out as columns on a mock screen,
// the focus stepping from window to window, the screen following it, a header with a live
// dot and a summary of the choices, and a minimap of the whole row. All of it is painted by
// one widget; only the dot is a child.

// The live preview panel of the Layout page (header, strip, minimap); it observes the store itself.
QWidget* latLayoutPreview();
