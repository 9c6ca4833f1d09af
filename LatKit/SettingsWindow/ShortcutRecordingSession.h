#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;

// One recording, held by one object: while it lives, an event filter on the application takes
// every key press (auto-repeats too) before any window sees it and accepts every shortcut
// override, so no menu or window shortcut fires; and the engine's bindings are paused. Its
// destructor undoes both, whichever way the recording ends. Presses of a modifier key alone
// are swallowed without reaching the handler.
class ShortcutRecordingSession : public QObject
{
    Q_OBJECT
public:
    using KeyHandler = std::function<void(const QKeyEvent&)>;

    explicit ShortcutRecordingSession(KeyHandler handler);
    ~ShortcutRecordingSession() override;

    // Sessions alive now (the bindings stay paused while any is).
    static int activeCount();
    // Shift, Control, Alt, Meta and the other keys that only modify.
    static bool isModifierKey(int qtKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyHandler m_handler;
};
