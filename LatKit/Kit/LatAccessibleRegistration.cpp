/*
 * A process-wide map from class name to maker answers Qt's factory queries. Each registration
 * object adds its entries, and the first one also installs the factory and the kit's event gate.
 */
#include "Kit/LatAccessibleRegistration.h"

#include "Kit/LatAccessibleQuiet.h"

#include <QHash>
#include <QWidget>

namespace {

QHash<QString, LatAccessibleMaker>& registeredMakers()
{
    static QHash<QString, LatAccessibleMaker> makers;
    return makers;
}

QAccessibleInterface* registeredClassFactory(const QString& className, QObject* object)
{
    // A non-widget or an unregistered name yields null, leaving the object to other factories or
    // base classes.
    if (!object || !object->isWidgetType())
        return nullptr;
    const LatAccessibleMaker make = registeredMakers().value(className);
    return make ? make(static_cast<QWidget*>(object)) : nullptr;
}

} // namespace

LatAccessibleRegistration::LatAccessibleRegistration(std::initializer_list<Entry> entries)
{
    // Runs once per process, on the first registration, however many registration objects are
    // made.
    static const bool installed = [] {
        QAccessible::installFactory(registeredClassFactory);
        // What reaches a screen reader goes through the kit's gate (see LatAccessibleQuiet).
        LatAccessibleQuiet::installGate();
        return true;
    }();
    Q_UNUSED(installed);
    QHash<QString, LatAccessibleMaker>& makers = registeredMakers();
    for (const Entry& entry : entries) {
        const QString name = QString::fromLatin1(entry.className);
        // The first maker for a name stays; a later one is only warned about.
        if (makers.contains(name)) {
            qWarning("LatAccessibleRegistration: %s is registered already", entry.className);
            continue;
        }
        makers.insert(name, entry.make);
    }
}
