#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

// One key-down seen by a key monitor: which physical key and which of the four command
// modifiers were held. Nothing else of the press (its text, the lock keys) is carried.
struct LatKeyDown
{
    // The modifier bits, with the engine's values (the same as LatModifierFlag's).
    static constexpr quint32 shift = 0x20000;
    static constexpr quint32 control = 0x40000;
    static constexpr quint32 option = 0x80000;
    static constexpr quint32 command = 0x100000;
    static constexpr quint32 modifierMask = shift | control | option | command;

    // The physical key as an XKB keycode (the X keycode: the evdev code + 8) where the platform
    // names keys that way (X11, Wayland); 0 otherwise.
    quint32 xkbKeycode = 0;
    // The key as Qt reads it (Qt::Key), which stands in for a press without a keycode; 0 for
    // presses seen outside the application.
    int qtKey = 0;
    // The key is one of the numeric keypad's (read with qtKey).
    bool keypad = false;
    // Control → control, Alt → option, Super (Meta) → command, Shift → shift; only these bits.
    quint32 modifiers = 0;
};

// An installed key monitor; destroying it removes the monitor.
class LatKeyMonitor
{
public:
    virtual ~LatKeyMonitor() = default;
};

// Key monitors: one over the key presses sent to this application's windows, one over those
// sent to other applications. The owner decides which keys are its own; a monitor keeps
// nothing of a press and says nothing about it beyond calling the owner.
class LatKeyMonitorService
{
public:
    // Whether a key-down is one of the owner's. Pure: it may be asked more than once for one
    // press (the local monitor asks for the shortcut check and for the press itself).
    using Matcher = std::function<bool(const LatKeyDown&)>;
    // Told once for every key-down that matched, auto-repeats included.
    using Handler = std::function<void(const LatKeyDown&)>;

    virtual ~LatKeyMonitorService() = default;

    // Key presses sent to this application's windows, before the windows see them. A matching
    // press is consumed: no window gets it and no shortcut of the application fires for it.
    // Every other press goes on untouched.
    virtual std::unique_ptr<LatKeyMonitor> addLocalMonitor(Matcher matches, Handler handler) = 0;
    // Key presses sent to other applications; they go on as usual. Null where the platform
    // can't watch them (Wayland, no display). Presses while this application is active are
    // left to the local monitor.
    virtual std::unique_ptr<LatKeyMonitor> addGlobalMonitor(Matcher matches, Handler handler) = 0;

    static LatKeyMonitorService& shared();
    static std::unique_ptr<LatKeyMonitorService> makeDefault();
};
