#pragma once

class QWidget;

// The live preview panel of the Layout page (header, strip, minimap); it observes the store itself.
QWidget* latLayoutPreview();
