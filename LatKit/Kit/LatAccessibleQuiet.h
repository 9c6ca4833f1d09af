#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// Holds back what a screen reader would be told about a subtree being swapped in one go.
//
// Qt tells a screen reader of every widget that appears, disappears or is renamed, one event
// each, even inside a page that is being built and isn't shown yet: a settings page switch
// sent hundreds of "showing" and name events, and Orca, working through them, could drop the
// section's name the user was waiting for. While one of these lives, the events of widgets
// inside a hushed subtree (not of the subtree's root, whose own appearance or going is what
// a reader needs) and of widgets whose window isn't shown (a page still being built) are not
// sent. The focus and the objects' making and destruction always go through: the reader
// follows the focus, and the bridge keeps its objects by them. The controls are read when
// the reader reaches them, as they are then. GUI thread only; scopes may nest.
class LatAccessibleQuiet
{
public:
    LatAccessibleQuiet();
    ~LatAccessibleQuiet();
    LatAccessibleQuiet(const LatAccessibleQuiet&) = delete;
    LatAccessibleQuiet& operator=(const LatAccessibleQuiet&) = delete;

    // The widgets inside `root` are quiet from now until this scope ends; `root` itself isn't.
    void hush(QWidget* root);

    // Whether an event of `type` from `object` is held back by the scopes alive now.
    static bool holdsBack(int type, const QObject* object);

private:
    QList<QPointer<QWidget>> m_roots;
};
