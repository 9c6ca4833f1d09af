#pragma once

#include <QList>
#include <QString>
#include <memory>

// The desktops whose global keyboard shortcuts can be read. `none` stands for a desktop that
// can't be named (one of GNOME's family other than GNOME itself, read through GNOME's
// settings) and for no known desktop at all.
enum class LatDesktop { none, gnome, kdePlasma, xfce, openbox, cinnamon, mate, lxqt };

// One global keyboard shortcut that the desktop has switched on, as the desktop keeps it. The
// keys stay text: turning them into key codes needs the application's key table, which lives
// above this layer (Core/Settings/LatDesktopHotkeys.h).
struct LatDesktopShortcut
{
    // How the keys are written.
    enum class Syntax {
        gtk,     // GSettings and Xfce: "<Control><Alt>Left", "<Primary>F1", "<Super>d"
        kde,     // KDE Plasma and LXQt: "Ctrl+Alt+Left", "Meta+Up", "Control+Alt+T"
        openbox, // Openbox: "C-A-Left", "W-d", "S-A-Right"
    };
    // Where the desktop's settings change it: Xfce keeps its window manager's keys on a page of
    // their own, apart from the application shortcuts; LXQt leaves them to its window manager,
    // Openbox, whose own file holds them. `unlisted`: a key that the desktop's keyboard
    // settings, which show a list of their own (GNOME, MATE), don't show.
    enum class Page { shortcuts, windowManager, unlisted };

    QString keys;
    QString name; // the desktop's own name for it; empty when it gives none
    Syntax syntax = Syntax::gtk;
    Page page = Page::shortcuts;

    bool operator==(const LatDesktopShortcut&) const = default;
};

// The shortcuts of one desktop, in the order the desktop lists them.
struct LatDesktopShortcutList
{
    LatDesktop desktop = LatDesktop::none;
    QList<LatDesktopShortcut> shortcuts;

    bool operator==(const LatDesktopShortcutList&) const = default;
};

// The desktop's own global keyboard shortcuts, which a shortcut of the application may clash
// with. Read afresh at every call, so a change in the desktop's settings shows at the next
// call; cheap enough to call for every recorded combination, and it never fails: a source
// that is missing or can't be read gives nothing.
class LatDesktopShortcutsService
{
public:
    virtual ~LatDesktopShortcutsService() = default;

    virtual LatDesktopShortcutList current() const = 0;

    // "GNOME", "KDE Plasma", "Xfce", "Openbox", "Cinnamon", "MATE", "LXQt"; empty for none.
    static QString displayName(LatDesktop desktop);

    static LatDesktopShortcutsService& shared();
    static std::unique_ptr<LatDesktopShortcutsService> makeDefault();
};
