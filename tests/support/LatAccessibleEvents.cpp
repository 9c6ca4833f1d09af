/*
 * Records each accessibility event Qt raises while one LatAccessibleEvents lives, if
 * LatAccessibleQuiet::passes lets it through, along with the role and texts its interface gives at
 * that moment. The constructor makes the instance the single static `current`, turns platform
 * accessibility on and installs record as Qt's update handler. The destructor puts the earlier
 * handler back and switches accessibility off. Because record is static, it reaches the list only
 * through `current`, and the query methods filter that stored list.
 */
#include "support/LatAccessibleEvents.h"

#include "Kit/LatAccessibleQuiet.h"

#include <QTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// The live recorder that the static handler appends to; while it is null, record drops every
// event.
LatAccessibleEvents* current = nullptr;

QPlatformAccessibility* platformAccessibility()
{
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    // Without a platform integration this gives null, and the constructor and destructor then skip
    // switching accessibility.
    return integration ? integration->accessibility() : nullptr;
}

} // namespace

LatAccessibleEvents::LatAccessibleEvents()
{
    Q_ASSERT(!current);
    current = this;
    if (QPlatformAccessibility* platform = platformAccessibility())
        platform->setActive(true);
    // In front of the kit's gate, which then isn't called: record asks it instead, so what is
    // recorded is what a screen reader would be told.
    LatAccessibleQuiet::installGate();
    // The handler Qt had before is kept only so the destructor can restore it; record never calls
    // it.
    m_previous = QAccessible::installUpdateHandler(&LatAccessibleEvents::record);
}

LatAccessibleEvents::~LatAccessibleEvents()
{
    QAccessible::installUpdateHandler(m_previous);
    if (QPlatformAccessibility* platform = platformAccessibility())
        platform->setActive(false);
    current = nullptr;
}

void LatAccessibleEvents::record(QAccessibleEvent* event)
{
    if (!current || !LatAccessibleQuiet::passes(event))
        return;
    QAccessibleInterface* iface = event->accessibleInterface();
    // Starts with id 0, no role and empty texts, which is what is kept when the interface is
    // missing or invalid.
    Event e{event->type(), event->object(), 0, QAccessible::NoRole, {}, {}, {}, false};
    if (iface && iface->isValid()) {
        e.id = QAccessible::uniqueId(iface);
        e.role = iface->role();
        e.name = iface->text(QAccessible::Name);
        e.description = iface->text(QAccessible::Description);
        e.value = iface->text(QAccessible::Value);
        e.focused = iface->state().focused;
        // An empty Value text falls back to the value interface's current value, so a slider at 40
        // records "40".
        if (auto* value = iface->valueInterface(); value && e.value.isEmpty())
            e.value = value->currentValue().toString();
    }
    current->m_events.append(e);
}

QList<LatAccessibleEvents::Event> LatAccessibleEvents::of(QAccessible::Event type) const
{
    QList<Event> list;
    for (const Event& e : m_events)
        if (e.type == type)
            list.append(e);
    return list;
}

QStringList LatAccessibleEvents::announcements() const
{
    QStringList texts;
    for (const Event& e : m_events)
        if (e.type == QAccessible::ObjectShow && e.role == QAccessible::Notification)
            texts.append(e.name);
    return texts;
}

QStringList LatAccessibleEvents::focusReads() const
{
    QStringList reads;
    for (const Event& e : m_events)
        if (e.type == QAccessible::Focus)
            reads.append(e.description.isEmpty() ? e.name : e.name + " | " + e.description);
    return reads;
}

bool LatAccessibleEvents::waitForAnnouncement(const QString& text, int ms) const
{
    // Spins the event loop until the text appears, so events raised in the meantime are recorded;
    // returns false on timeout.
    return QTest::qWaitFor([&] { return announcements().contains(text); }, ms);
}

QStringList latAccessibleTexts(QAccessibleInterface* root)
{
    QStringList texts;
    if (!root || !root->isValid())
        return texts;
    for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        if (const QString text = root->text(t); !text.isEmpty())
            texts << QString::number(root->role(), 16) + ": " + text;
    }
    // Each node's own texts come before its children's, depth first.
    for (int i = 0; i < root->childCount(); ++i)
        texts << latAccessibleTexts(root->child(i));
    return texts;
}
