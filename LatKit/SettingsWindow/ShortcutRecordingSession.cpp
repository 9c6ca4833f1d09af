#include "SettingsWindow/ShortcutRecordingSession.h"

#include "Core/Engine/LatConfigWriter.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

int& activeSessions()
{
    static int count = 0;
    return count;
}

} // namespace

ShortcutRecordingSession::ShortcutRecordingSession(KeyHandler handler) : m_handler(std::move(handler))
{
    if (activeSessions()++ == 0)
        LatConfigWriter::shared().setPausesBindings(true);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ShortcutRecordingSession::~ShortcutRecordingSession()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    if (--activeSessions() == 0)
        LatConfigWriter::shared().setPausesBindings(false);
}

int ShortcutRecordingSession::activeCount() { return activeSessions(); }

bool ShortcutRecordingSession::isModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch: return true;
    default: return false;
    }
}

bool ShortcutRecordingSession::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepted: the key goes on as a key press (to this filter) instead of a shortcut.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isModifierKey(key->key()))
            return true;
        // The handler may end the recording and with it this object: keep the handler on
        // the stack and touch nothing of ours afterwards.
        const KeyHandler handler = m_handler;
        handler(*key);
        return true;
    }
    default: return false;
    }
}
