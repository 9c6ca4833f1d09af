#include "Kit/LatAccessibleAnnouncement.h"
#include "Kit/LatAccessibleRefocus.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatAccessibleWindow.h"
#include "Kit/LatSegmentedPicker.h"
#include "support/LatAccessibleEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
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

class KitAccessibilityDialog : public QWidget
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

// A focused control that now reads differently reaches a reader as an object it hasn't met (a
// fresh focus for the same one is ignored); a picker's focused segment is what is read.
TEST(LatAccessibleRefocus, TheFocusedControlIsReadAgainAsANewObject)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton("Next");
    auto* other = new QPushButton("Other");
    auto* picker = new LatSegmentedPicker({"One", "Two"});
    layout->addWidget(button);
    layout->addWidget(other);
    layout->addWidget(picker);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());

    LatAccessibleEvents events;
    const QAccessible::Id before = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(button));
    button->setAccessibleDescription("Scroll, don't squeeze.");
    latAccessibleRefocus(button);
    const auto focus = events.of(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1);
    EXPECT_EQ(focus[0].object, button);
    EXPECT_NE(focus[0].id, before);
    EXPECT_EQ(focus[0].name, "Next");
    EXPECT_EQ(focus[0].description, "Scroll, don't squeeze.");
    EXPECT_TRUE(focus[0].focused);

    // Not focused: nothing to read again.
    events.clear();
    latAccessibleRefocus(other);
    EXPECT_TRUE(events.of(QAccessible::Focus).isEmpty());

    picker->setCurrentIndex(1);
    picker->setFocus(Qt::TabFocusReason);
    events.clear();
    latAccessibleRefocus(picker);
    const auto segment = events.of(QAccessible::Focus);
    ASSERT_EQ(segment.size(), 1);
    EXPECT_EQ(segment[0].role, QAccessible::RadioButton);
    EXPECT_EQ(segment[0].name, "Two");
}

// An announcement is a notification shown in the window, named by its words; the same words
// again are a new appearance; without a reader nothing is made.
TEST(LatAccessibleAnnounce, ShowsTheWindowsNotificationWithTheText)
{
    static const LatAccessibleRegistration registration{
        {"KitAccessibilityDialog", latAccessibleWindow<QAccessible::Dialog>},
    };
    KitAccessibilityDialog window;
    auto* child = new QLabel("Some words of the dialog", &window);
    window.show();
    latAccessibleAnnounce(child, "Not heard");
    EXPECT_EQ(window.findChild<LatAccessibleAnnouncement*>(), nullptr);

    LatAccessibleEvents events;
    latAccessibleAnnounce(child, "Couldn't save settings: disk full");
    latAccessibleAnnounce(child, "Couldn't save settings: disk full");
    latAccessibleAnnounce(child, QString());
    EXPECT_EQ(events.announcements(),
              QStringList({"Couldn't save settings: disk full", "Couldn't save settings: disk full"}));
    const auto notes = window.findChildren<LatAccessibleAnnouncement*>();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_FALSE(notes[0]->focusPolicy() & Qt::TabFocus);
    QAccessibleInterface* note = QAccessible::queryAccessibleInterface(notes[0]);
    EXPECT_EQ(note->role(), QAccessible::Notification);
    EXPECT_EQ(note->text(QAccessible::Name), "Couldn't save settings: disk full");
    // Outside the dialog to a reader, which would otherwise say the dialog's texts first.
    EXPECT_EQ(note->parent(), QAccessible::queryAccessibleInterface(qApp));
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&window);
    ASSERT_EQ(dialog->childCount(), 1);
    EXPECT_EQ(dialog->child(0)->object(), child);
    EXPECT_EQ(dialog->indexOfChild(note), -1);
}

// A window is told as activated when its activation changed, not each time a pop-up of its
// own takes the keyboard and gives it back (Orca said "Settings frame" over an opened menu).
TEST(LatAccessibleQuiet, AWindowIsToldActiveOnlyWhenItChanged)
{
    QWidget a, b;
    a.setWindowTitle("A");
    b.setWindowTitle("B");
    a.show();
    b.show();
    LatAccessibleEvents events;
    const auto activations = [&](QWidget* w) {
        int n = 0;
        for (const auto& e : events.of(QAccessible::StateChanged))
            n += e.object == w;
        return n;
    };
    a.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    b.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
    a.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    EXPECT_GE(activations(&a), 2) << "activated, deactivated and activated again";
    EXPECT_GE(activations(&b), 1);

    events.clear();
    QMenu menu(&a);
    menu.addAction("One");
    menu.popup(a.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }, 5000));
    QApplication::processEvents();
    menu.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, 5000));
    QApplication::processEvents();
    EXPECT_EQ(activations(&a), 0);
}

#include "test_kit_accessibility.moc"
