#pragma once

#include <QMenu>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

class QStyleOptionComboBox;

// The pop-up picker of a rule's row: it shows the current item, drawn as the style draws a
// combo box, and opens a menu of its items (the current one checked and placed over the
// picker). Up, Down, Home and End choose the neighbouring, first or last item at once; Space,
// F4 and Alt+Up or Alt+Down open the menu. It keeps its own size and changes its value by the
// wheel only while it has the focus, so scrolling the page doesn't turn it. A user's choice is
// `activated`; setCurrentIndex() emits nothing. A screen reader finds the current item as its
// value (also its accessible text, where Orca reads a combo box's value) and the items as its
// children, in words: fractions are spoken ("Width two thirds"). A choice made by the keyboard
// or the menu has the focused picker read again with its new value. Lighter than a QComboBox, whose model, view and
// pop-up a page of a thousand rules would build a thousand times.
class AppRulePicker : public QWidget
{
    Q_OBJECT
public:
    explicit AppRulePicker(const QStringList& items, QWidget* parent = nullptr);

    int count() const { return int(m_items.size()); }
    QString itemText(int index) const { return m_items.value(index); }
    int findText(const QString& text) const { return int(m_items.indexOf(text)); }
    int currentIndex() const { return m_current; }
    QString currentText() const { return itemText(m_current); }
    // What a screen reader says for an item: its text with fractions in words.
    QString spokenText(int index) const;
    void setCurrentIndex(int index);
    // What a user's choice does: the item becomes current and `activated` is emitted.
    void choose(int index);

    void showPopup();
    bool isPopupVisible() const;
    // The menu, once it has been opened.
    QMenu* menu() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initStyleOption(QStyleOptionComboBox* option) const;

    QStringList m_items;
    int m_current = -1;
    QPointer<QMenu> m_menu;
    mutable QSize m_sizeHint;
};
