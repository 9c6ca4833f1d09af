#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QAccessibleEvent;

// What of Qt's accessibility events reaches a screen reader. The kit puts one gate in front of
// the platform's bridge (installed with the first accessible registration) that holds back
// two kinds of noise:
//
// - A subtree swapped in one go. Qt tells a reader of every widget that appears, disappears
//   or is renamed, one event each, even inside a page that is being built and isn't shown
//   yet: a settings page switch sent hundreds of "showing" and name events, and Orca, working
//   through them, could drop the section's name the user was waiting for. While a
//   LatAccessibleQuiet lives, the events of widgets inside a hushed subtree (not of its root,
//   whose own appearance or going is what a reader needs) and of widgets whose window isn't
//   shown (a page still being built) are not sent. The focus and the objects' making and
//   destruction always go through: the reader follows the focus, and the bridge keeps its
//   objects by them. The controls are read when the reader reaches them, as they are then.
// - A window "activated" that never stopped being active. A menu or pop-up takes the keyboard
//   and gives it back, and Qt tells the reader that the window under it is active each time,
//   so Orca said "Settings frame" over the menu that had just opened. A window's activation
//   goes through only when it changed since the last one a reader was told.
//
// GUI thread only; scopes may nest.
class LatAccessibleQuiet
{
public:
    LatAccessibleQuiet();
    ~LatAccessibleQuiet();
    LatAccessibleQuiet(const LatAccessibleQuiet&) = delete;
    LatAccessibleQuiet& operator=(const LatAccessibleQuiet&) = delete;

    // The widgets inside `root` are quiet from now until this scope ends; `root` itself isn't.
    void hush(QWidget* root);

    // Puts the gate in front of the bridge, once per process (later calls do nothing, even
    // when another handler has since been put in front of it).
    static void installGate();
    // Whether `event` goes on to a screen reader. It remembers the windows' activation that
    // it let through, so ask once per event: a handler put in front of the gate (a test's
    // recorder) asks instead of passing the event on to it.
    static bool passes(QAccessibleEvent* event);

private:
    static bool holdsBack(int type, const QObject* object);

    QList<QPointer<QWidget>> m_roots;
};
