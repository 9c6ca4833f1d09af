#pragma once

#include <QObject>

class EngineController;

// The status item in the system tray and its menu. Returns the object that owns them.
QObject* latMenuBar(EngineController& engine);
