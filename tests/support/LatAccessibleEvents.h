#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

// What a screen reader is told while one of these lives. The offscreen platform has no
// accessibility bridge, so Qt would send nothing: this switches accessibility on, takes Qt's
// events in place of the bridge, and keeps each that the kit's gate lets through
// (LatAccessibleQuiet) with what its object said at that moment (what the bridge would read
// back when it forwards it). One at a time; GUI thread only.
class LatAccessibleEvents
{
public:
    struct Event
    {
        QAccessible::Event type;
        QPointer<QObject> object;
        QAccessible::Id id; // the interface's id: a new id is an object a reader hasn't met
        QAccessible::Role role;
        QString name;
        QString description;
        QString value;
        bool focused;
    };

    LatAccessibleEvents();
    ~LatAccessibleEvents();
    LatAccessibleEvents(const LatAccessibleEvents&) = delete;
    LatAccessibleEvents& operator=(const LatAccessibleEvents&) = delete;

    const QList<Event>& events() const { return m_events; }
    QList<Event> of(QAccessible::Event type) const;
    void clear() { m_events.clear(); }

    // What a reader speaks on its own: the notifications shown, in order.
    QStringList announcements() const;
    // The focus events' objects as a reader reads them: "name | description".
    QStringList focusReads() const;
    // Waits until `text` has been announced (or `ms` passed).
    bool waitForAnnouncement(const QString& text, int ms = 5000) const;

private:
    static void record(QAccessibleEvent* event);

    QList<Event> m_events;
    QAccessible::UpdateHandler m_previous = nullptr;
};

// Every name, description and value a screen reader can reach from `root` (its children's,
// theirs, and so on), each as "role: text", the role in hexadecimal.
QStringList latAccessibleTexts(QAccessibleInterface* root);
