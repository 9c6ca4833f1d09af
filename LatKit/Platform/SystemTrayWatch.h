#pragma once

#include <QObject>

// A watch on the places where a system tray announces itself. While it lives,
// mayHaveChanged() is emitted whenever a tray may have come or gone; it says "may" because
// the sources are watched, not judged: the owner asks the service again. Destroying the watch
// stops watching. The signal comes from inside the watch's own event handling, so an owner that
// ends the watch on it connects with Qt::QueuedConnection.
class LatSystemTrayWatch : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void mayHaveChanged();
};
