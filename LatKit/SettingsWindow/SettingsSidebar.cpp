#include "SettingsWindow/SettingsSidebar.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatSurface.h"
#include "Kit/LatSymbols.h"
#include "Kit/LatTextPicture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kRowsInset = 10;     // the rows' stack inside the sidebar, left and right
constexpr int kRowPadding = 2;     // above and below each row's rounded background
constexpr int kRowHeight = 32;     // the rounded background
constexpr int kRowInnerInset = 10; // symbol and title inside the background
constexpr int kSymbolFrame = 18;
constexpr int kSymbolGap = 10;
constexpr qreal kRowRadius = 8;
constexpr int kSeparatorInset = 10;

// Colours mix as premultiplied values, so a fade from clear keeps the target's hue.
QColor fadeIn(const QColor& to, qreal t)
{
    QColor c = to;
    c.setAlphaF(float(to.alphaF() * std::clamp(t, 0.0, 1.0)));
    return c;
}

// One section in the sidebar: its symbol and title on a rounded background that shows the
// selection (fillStrong) or the pointer (fill, faded in and out). It takes no focus of its
// own: the sidebar is the control, and a click on a row focuses the sidebar.
class SettingsSidebarRow : public QWidget
{
    Q_OBJECT
public:
    SettingsSidebarRow(SettingsSection section, QWidget* parent) : QWidget(parent), m_section(section)
    {
        setAttribute(Qt::WA_Hover);
        setFixedHeight(kRowHeight + 2 * kRowPadding);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_hover.setParent(this);
        QObject::connect(&m_hover, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_hoverProgress = v.toReal();
            update();
        });
    }

    SettingsSection section() const { return m_section; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected)
    {
        if (selected == m_selected)
            return;
        m_selected = selected;
        update();
    }
    bool isHovering() const { return m_hovering; }
    QRectF background() const { return QRectF(0, kRowPadding, width(), kRowHeight); }

    std::function<void()> action;

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove: setHovering(rect().contains(static_cast<QHoverEvent*>(e)->position().toPoint())); break;
        case QEvent::HoverLeave: setHovering(false); break;
        default: break;
        }
        return QWidget::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_pressed = true;
        QWidget::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        m_pressed = false;
        if (click && action)
            action();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF bg = background();
        if (m_selected)
            LatSurface::fill(p, bg, kRowRadius, LatTheme::fillStrong);
        else if (m_hoverProgress > 0)
            LatSurface::fill(p, bg, kRowRadius, fadeIn(LatTheme::fill, m_hoverProgress));

        auto* sidebar = static_cast<SettingsSidebar*>(parentWidget());
        if (m_selected && sidebar->hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            // The sidebar is one control; its focus shows on the row that the arrows move.
            p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), LatTheme::focusRingWidth));
            p.setBrush(Qt::NoBrush);
            p.drawPath(LatTheme::continuousRect(bg.adjusted(1, 1, -1, -1), kRowRadius - 1));
        }

        const QColor symbolColor = m_selected ? QColor(LatTheme::ink) : QColor(LatTheme::muted);
        const QRectF symbolRect(kRowInnerInset, bg.top(), kSymbolFrame, bg.height());
        LatSymbols::paint(p, symbolRect, m_section.symbol(), 12.5, QFont::Normal, symbolColor);

        p.setFont(LatTheme::sans(13, m_selected ? QFont::Medium : QFont::Normal));
        p.setPen(QColor(LatTheme::ink));
        const qreal textLeft = symbolRect.right() + kSymbolGap;
        const QRectF textRect(textLeft, bg.top(), std::max(0.0, bg.right() - kRowInnerInset - textLeft), bg.height());
        latDrawText(p, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_section.title());
    }

private:
    void setHovering(bool hovering)
    {
        if (hovering == m_hovering)
            return;
        m_hovering = hovering;
        m_hover.stop();
        LatTheme::ease().applyTo(m_hover);
        m_hover.setStartValue(m_hoverProgress);
        m_hover.setEndValue(hovering ? 1.0 : 0.0);
        m_hover.start();
    }

    SettingsSection m_section;
    bool m_selected = false;
    bool m_hovering = false;
    bool m_pressed = false;
    qreal m_hoverProgress = 0;
    QVariantAnimation m_hover;
};

// The 1-pixel hairline between two rows; clear (but still there) next to the selected row.
class SidebarSeparator : public QWidget
{
public:
    explicit SidebarSeparator(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    bool shown = true;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!shown)
            return;
        QPainter p(this);
        LatSurface::fillHairline(p, QRectF(kSeparatorInset, 0, width() - 2 * kSeparatorInset, 1), LatTheme::lineSoft);
    }
};

// A row to a screen reader: a list item, selectable, selected while its page shows, focused
// while the sidebar has the focus and the row is the selected one. Pressing it selects it.
class SidebarRowAccessible : public QAccessibleWidget
{
public:
    explicit SidebarRowAccessible(SettingsSidebarRow* row) : QAccessibleWidget(row, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return row()->section().title();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = row()->isSelected();
        s.focusable = true;
        s.focused = row()->isSelected() && row()->parentWidget()->hasFocus();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && row()->action)
            row()->action();
    }

private:
    SettingsSidebarRow* row() const { return static_cast<SettingsSidebarRow*>(widget()); }
};

// The sidebar to a screen reader: a list named "Settings sections" whose children are the
// eight rows (the hairlines are decoration).
class SidebarAccessible : public QAccessibleWidget
{
public:
    explicit SidebarAccessible(SettingsSidebar* sidebar) : QAccessibleWidget(sidebar, QAccessible::List)
    {
        // Looked up once: the section list is fixed.
        for (const SettingsSection section : SettingsSection::allCases())
            m_rows.append(sidebar->row(section));
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QCoreApplication::translate("Lattimo", "Settings sections");
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(m_rows.size()); }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < m_rows.size() ? QAccessible::queryAccessibleInterface(m_rows[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(m_rows.indexOf(static_cast<QWidget*>(child->object()))) : -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        auto* sidebar = static_cast<SettingsSidebar*>(widget());
        return sidebar->hasFocus() ? QAccessible::queryAccessibleInterface(sidebar->row(sidebar->selection()))
                                   : nullptr;
    }

private:
    QList<QWidget*> m_rows;
};

SettingsSidebarRow* asRow(QWidget* w) { return static_cast<SettingsSidebarRow*>(w); }

} // namespace

SettingsSidebar::SettingsSidebar(SettingsSection selection, QWidget* parent) : QWidget(parent), m_selection(selection)
{
    static const LatAccessibleRegistration registration{
        {"SettingsSidebar", latAccessible<SidebarAccessible, SettingsSidebar>},
        {"SettingsSidebarRow", latAccessible<SidebarRowAccessible, SettingsSidebarRow>},
    };

    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kRowsInset, 0, kRowsInset, 0);
    layout->setSpacing(0);
    const auto all = SettingsSection::allCases();
    for (int i = 0; i < all.size(); ++i) {
        if (i > 0) {
            auto* separator = new SidebarSeparator(this);
            m_separators.append(separator);
            layout->addWidget(separator);
        }
        auto* row = new SettingsSidebarRow(all[i], this);
        const SettingsSection section = all[i];
        row->action = [this, section] { emit onSelect(section); };
        m_rows.append(row);
        layout->addWidget(row);
    }
    setSelection(selection);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, [this] {
        for (QWidget* w : std::as_const(m_rows))
            w->update();
        for (QWidget* w : std::as_const(m_separators))
            w->update();
    });
}

QWidget* SettingsSidebar::row(SettingsSection section) const
{
    return m_rows.value(int(SettingsSection::Value(section)));
}

bool SettingsSidebar::separatorVisible(int index, SettingsSection selection)
{
    const auto all = SettingsSection::allCases();
    if (index <= 0 || index >= all.size())
        return false;
    return all[index] != selection && all[index - 1] != selection;
}

bool SettingsSidebar::isSeparatorShown(int index) const
{
    if (index <= 0 || index > m_separators.size())
        return false;
    return static_cast<SidebarSeparator*>(m_separators[index - 1])->shown;
}

void SettingsSidebar::setSelection(SettingsSection selection)
{
    const bool changed = selection != m_selection;
    const SettingsSection previous = m_selection;
    m_selection = selection;
    for (QWidget* w : std::as_const(m_rows))
        asRow(w)->setSelected(asRow(w)->section() == selection);
    for (int i = 0; i < m_separators.size(); ++i) {
        auto* separator = static_cast<SidebarSeparator*>(m_separators[i]);
        separator->shown = separatorVisible(i + 1, selection);
        separator->update();
    }
    if (changed && QAccessible::isActive()) {
        QWidget* current = row(selection);
        QAccessible::State selected;
        selected.selected = true;
        // Only the two rows whose selection changed.
        for (QWidget* w : {row(previous), current}) {
            QAccessibleStateChangeEvent change(w, selected);
            QAccessible::updateAccessibility(&change);
        }
        if (hasFocus()) {
            QAccessibleEvent focus(current, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

std::optional<SettingsSection> SettingsSidebar::neighbour(SettingsSection from, int key)
{
    const auto all = SettingsSection::allCases();
    const qsizetype at = all.indexOf(from);
    if (at < 0)
        return std::nullopt;
    if (key == Qt::Key_Up && at > 0)
        return all[at - 1];
    if (key == Qt::Key_Down && at < all.size() - 1)
        return all[at + 1];
    return std::nullopt;
}

void SettingsSidebar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Every arrow ends here: none may scroll a page or move the focus.
        event->accept();
        if (event->modifiers() & ~Qt::KeypadModifier)
            return;
        if (const auto next = neighbour(m_selection, event->key()))
            emit onSelect(*next);
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void SettingsSidebar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    row(m_selection)->update();
    // Qt tells a screen reader of the list's focus after this handler returns, and a reader
    // then reads the list alone ("Settings sections, list with 8 items"): the selected row's
    // focus follows on the next turn, so entering the sidebar says the section too.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && QAccessible::isActive()) {
                QAccessibleEvent focus(row(m_selection), QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        },
        Qt::QueuedConnection);
}

void SettingsSidebar::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    row(m_selection)->update();
}

#include "SettingsSidebar.moc"
