#pragma once

#include <QColor>
#include <QObject>
#include <memory>
#include <optional>

class QWindow;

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

// What is known of the colours of the panel that the tray icon sits on.
struct LatTrayPanelColors
{
    // The colour the tray asks its icons to be drawn in; none when it says none.
    std::optional<QColor> foreground;
    // The panel's colour behind the icon, as last seen; none while it hasn't been seen.
    std::optional<QColor> background;

    friend bool operator==(const LatTrayPanelColors&, const LatTrayPanelColors&) = default;
};

// A watch on the panel the tray icon sits on, so that the icon can be drawn in an ink that
// stands out there. colors() is what is known now; changed() comes when that changes: the
// tray says other colours, another tray takes over, the panel is seen anew. Destroying the
// watch stops watching.
class LatTrayPanel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual LatTrayPanelColors colors() const = 0;
    // The window the tray shows the icon in, whose surroundings are the panel; null when there
    // is none (a tray that draws the icon itself). It is looked at once the tray has placed it,
    // and again whenever the tray places it anew.
    virtual void setIconWindow(QWindow* window) = 0;
    // Looks at the panel behind the icon again: what it shows may have changed without the
    // tray saying so (a panel that follows the desktop's light or dark appearance).
    virtual void lookAgain() = 0;

signals:
    void changed();
};

// Whether the desktop has a system tray to show the status item in, and word when one may
// have appeared, so that an app started before its tray waits without polling; and a watch on
// the panel that the icon sits on.
class LatSystemTrayService
{
public:
    virtual ~LatSystemTrayService() = default;

    // Whether a tray is there now: the toolkit's own answer, so that a yes means a tray icon
    // shown now really appears.
    virtual bool isAvailable() const = 0;
    virtual std::unique_ptr<LatSystemTrayWatch> watch() = 0;
    virtual std::unique_ptr<LatTrayPanel> panel() = 0;

    // Both are defined with the widgets (MenuBar/LatMenuBar.cpp): the toolkit's probe lives in
    // QtWidgets, which this layer doesn't use, and the machine's service is handed it there.
    static LatSystemTrayService& shared();
    static std::unique_ptr<LatSystemTrayService> makeDefault();
};
