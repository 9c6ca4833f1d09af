// The kit's focus keeper: where the focus goes back to in a rebuilt list, and the holder that
// keeps it while a control is off.

#include "Kit/LatFocus.h"
#include "test_kit_support.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string_view>

namespace {

// A row as a test builds it: which of its two parts and its rest it has.
struct RowSpec
{
    QString key;
    bool part0 = true;
    bool part1 = true;
    bool rest = true;
};

// A shown window with a list of rows, a button after the list that takes the focus when its
// row is gone, and another control outside the list. Every focusable widget is named
// "<key>.part0", "<key>.part1", "<key>.rest", "fallback" or "other".
class ListWindow
{
public:
    ListWindow()
    {
        auto* layout = new QVBoxLayout(&m_window);
        m_list = new QWidget;
        m_listLayout = new QVBoxLayout(m_list);
        layout->addWidget(m_list);
        m_fallback = new QPushButton("Check again");
        m_fallback->setObjectName("fallback");
        layout->addWidget(m_fallback);
        m_other = new QLineEdit;
        m_other->setObjectName("other");
        layout->addWidget(m_other);
        m_window.show();
        EXPECT_TRUE(kit::focusFirstTabStop(m_window));
    }

    // Replaces the rows, as a page does when its list changes.
    void build(const QList<RowSpec>& specs)
    {
        qDeleteAll(m_rowWidgets);
        m_rowWidgets.clear();
        m_rows.clear();
        for (const RowSpec& spec : specs) {
            auto* row = new QWidget(m_list);
            auto* layout = new QHBoxLayout(row);
            const auto add = [&](bool has, const char* part) -> QWidget* {
                if (!has)
                    return nullptr;
                QWidget* widget = std::string_view(part) == "rest" ? static_cast<QWidget*>(new QLineEdit(row))
                                                                   : new QPushButton(part, row);
                widget->setObjectName(spec.key + "." + part);
                layout->addWidget(widget);
                return widget;
            };
            QWidget* part0 = add(spec.part0, "part0");
            QWidget* part1 = add(spec.part1, "part1");
            QWidget* rest = add(spec.rest, "rest");
            m_listLayout->addWidget(row);
            row->show();
            m_rowWidgets.append(row);
            m_rows.append({spec.key, row, {part0, part1}, rest});
        }
    }

    void focus(const QString& name)
    {
        QWidget* widget = m_window.findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << qPrintable(name);
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == widget; }, 5000));
    }

    QString focused() const
    {
        QWidget* widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QStringLiteral("(none)");
    }

    const QList<LatFocus::Row>& rows() const { return m_rows; }
    QWidget* fallback() const { return m_fallback; }

private:
    QWidget m_window;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QPushButton* m_fallback;
    QLineEdit* m_other;
    QList<QWidget*> m_rowWidgets;
    QList<LatFocus::Row> m_rows;
};

} // namespace

TEST(LatFocus, ComesBackToTheSamePartElseTheRowElseTheFallback)
{
    const QList<RowSpec> full{{"a"}, {"b"}, {"c"}};
    const struct
    {
        const char* name;
        QString focusBefore;
        QList<RowSpec> after;
        QString focusAfter;
    } cases[] = {
        {"the same part of the rebuilt row", "b.part1", {{"c"}, {"b"}}, "b.part1"},
        {"the part is gone: the row's rest", "b.part1", {{"b", true, false, true}}, "b.rest"},
        {"the part is gone, no rest: the first part there is", "b.part1", {{"b", true, false, false}}, "b.part0"},
        {"elsewhere in the row: the rest", "b.rest", {{"b"}}, "b.rest"},
        {"elsewhere in the row, no rest: the first part there is", "b.rest", {{"b", false, true, false}}, "b.part1"},
        {"the row is gone", "b.part0", {{"a"}, {"c"}}, "fallback"},
        {"the row has nothing to take it", "b.part0", {{"b", false, false, false}}, "fallback"},
        {"outside the list: left alone", "other", {{"b"}}, "other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListWindow window;
        window.build(full);
        window.focus(c.focusBefore);
        const LatFocus::Place place = LatFocus::Place::in(window.rows());
        EXPECT_EQ(place.isInList(), c.focusBefore != "other");
        window.build(c.after);
        place.restore(window.rows(), window.fallback());
        EXPECT_EQ(window.focused(), c.focusAfter);
    }
}

TEST(LatFocus, HolderKeepsTheFocusOfADisabledControlAndGivesItBack)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* holder = new QWidget;
    holder->setFocusPolicy(Qt::ClickFocus);
    auto* control = new QPushButton("Check again");
    auto* next = new QPushButton("Fix");
    layout->addWidget(holder);
    layout->addWidget(control);
    layout->addWidget(next);
    window.show();
    ASSERT_TRUE(kit::focusFirstTabStop(window));
    control->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }, 5000));

    // Off: the holder has the focus, not the next control.
    LatFocus::setEnabledHoldingFocus(control, false, holder);
    EXPECT_FALSE(control->isEnabled());
    EXPECT_TRUE(holder->hasFocus());
    // On again: the control has it back.
    LatFocus::setEnabledHoldingFocus(control, true, holder);
    EXPECT_TRUE(control->isEnabled());
    EXPECT_TRUE(control->hasFocus());

    // When the focus was elsewhere, neither change moves it.
    next->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return next->hasFocus(); }, 5000));
    LatFocus::setEnabledHoldingFocus(control, false, holder);
    EXPECT_TRUE(next->hasFocus());
    LatFocus::setEnabledHoldingFocus(control, true, holder);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_TRUE(control->isEnabled());
}
