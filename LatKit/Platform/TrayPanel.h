#pragma once

#include <QColor>
#include <QObject>
#include <optional>

class QWindow;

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
