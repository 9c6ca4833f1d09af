#include "Kit/LatAccessibility.h"

#include <QAccessible>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

// Widget classes of this test only: one registered, a subclass of it, and one that isn't.
class KitAccessibilityProbe : public QWidget
{
    Q_OBJECT
};

class KitAccessibilityProbeSubclass : public KitAccessibilityProbe
{
    Q_OBJECT
};

class KitAccessibilityStranger : public QWidget
{
    Q_OBJECT
};

TEST(LatAccessibleRegistration, ClassesAreReadByNameAndSubclassesAsTheirBase)
{
    static const LatAccessibleRegistration registration{
        {"KitAccessibilityProbe", latAccessibleRole<QAccessible::Graphic>},
    };
    KitAccessibilityProbe probe;
    KitAccessibilityProbeSubclass subclass;
    KitAccessibilityStranger stranger;
    QLabel label("Label");

    struct Case
    {
        const char* name;
        QWidget* widget;
        QAccessible::Role role;
    };
    const Case cases[] = {
        {"registered", &probe, QAccessible::Graphic},
        // Qt walks up the classes: the subclass meets its base's entry.
        {"subclass", &subclass, QAccessible::Graphic},
        // Everything else is Qt's, as before.
        {"unregistered", &stranger, QAccessible::Client},
        {"Qt's own", &label, QAccessible::StaticText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->object(), c.widget);
    }
}

#include "test_kit_accessibility.moc"
