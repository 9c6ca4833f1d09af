/*
 * Builds one checklist row: the state mark floating over a reserved place, the title over the
 * detail, and the shortcut's own legend caps without the modifier caps. setState keeps the done
 * and current flags. Those flags drive the mark, the title colour, the background painted for the
 * current row and the accessible state, while every call lights or dims the caps. A custom
 * accessible interface, registered when the first row is built, shows the row as a checkable
 * ListItem whose children are its caps.
 */
#include "Onboarding/ShortcutsChecklistRow.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatLayouts.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingSpokenText.h"
#include "Onboarding/PracticeLine.h"
#include "Onboarding/PracticeStateMark.h"
#include "Onboarding/ShortcutTrainer.h"
#include "Platform/ReduceMotion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The widget is the receiver, so the connection ends with it; paintEvent resolves fillStrong at
// paint time, so an update is enough to follow the appearance.
void repaintOnAppearance(QWidget* widget)
{
    QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, widget, qOverload<>(&QWidget::update));
}

// A checklist row speaks for its mark and texts; its caps speak as keys.
class ChecklistRowAccessible : public QAccessibleWidget
{
public:
    explicit ChecklistRowAccessible(ShortcutsChecklistRow* row) : QAccessibleWidget(row, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return row()->shortcut().title();
        case QAccessible::Description:
            return onboardingSpokenText(ShortcutsChecklistRow::detailText(row()->shortcut()));
        default: return QAccessibleWidget::text(t);
        }
    }
    // Checkable is always set; checked follows done and selected follows current, read from the
    // row at each query.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = row()->isDone();
        s.selected = row()->isCurrent();
        return s;
    }
    // The caps are the only accessible children; the title and detail speak through Name and
    // Description instead.
    int childCount() const override { return int(row()->caps().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return QAccessible::queryAccessibleInterface(row()->caps().at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        // The child's object is cast only to look it up among the caps; anything not among them
        // gives -1.
        return int(row()->caps().indexOf(static_cast<OnboardingKeycap*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Tests each cap's rect against the point, both in Qt's screen coordinates, and returns
        // the first hit.
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* cap = child(i);
            if (cap && cap->rect().contains(x, y))
                return cap;
        }
        return nullptr;
    }

private:
    ShortcutsChecklistRow* row() const { return static_cast<ShortcutsChecklistRow*>(widget()); }
};

void installAccessibleFactory()
{
    // A function-local static, so the factory entry is made once, in the first row's constructor,
    // however many rows follow.
    static const LatAccessibleRegistration registration{
        {"ShortcutsChecklistRow", latAccessible<ChecklistRowAccessible, ShortcutsChecklistRow>},
    };
}

} // namespace

ShortcutsChecklistRow::ShortcutsChecklistRow(const TrainingShortcut& shortcut, QWidget* parent)
    : QWidget(parent)
    , m_shortcut(shortcut)
    , m_markPlace(new QWidget(this))
    , m_mark(new PracticeStateMark(this))
    , m_title(new PracticeLine(shortcut.title(), LatTheme::sans(13, QFont::Medium), LatTheme::ink, this))
    , m_detail(new PracticeLine(detailText(shortcut), LatTheme::sans(11.5, QFont::Normal), LatTheme::muted, this))
{
    installAccessibleFactory();
    setAccessibleName(shortcut.title());
    // The detail label speaks the spoken form of its text, the same form the row's Description
    // uses.
    m_detail->setAccessibleName(onboardingSpokenText(m_detail->text()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = latRowLayout(this, 12);
    layout->setContentsMargins(8, 7, 8, 7);
    // The row keeps the mark's 22 × 22; the mark itself is laid over that place with room for
    // the disc's bounce (resizeEvent).
    m_markPlace->setFixedSize(PracticeStateMark::side, PracticeStateMark::side);
    // The place only reserves room; mouse events pass through it.
    m_markPlace->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_markPlace, 0, Qt::AlignVCenter);
    // The mark is a child of the row but not in the layout; raising it keeps it drawn above the
    // place and its neighbours.
    m_mark->raise();

    auto* texts = new QWidget(this);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(m_title);
    column->addWidget(m_detail);
    texts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(texts, 1, Qt::AlignVCenter);
    // At least 6 more between the texts and the caps, with the stack's spacing on each side
    // of it: a Qt spacer takes no spacing of its own, the one before the caps comes anyway.
    layout->addSpacing(layout->spacing() + 6);

    auto* caps = new QWidget(this);
    auto* capsLine = latRowLayout(caps, 3);
    // Only the shortcut's own legends; the modifier caps are shown once, in the checklist's Hold
    // line.
    for (const QString& legend : shortcut.legends()) {
        auto* cap = new OnboardingKeycap(legend, capSize, false, false, caps);
        capsLine->addWidget(cap, 0, Qt::AlignVCenter);
        m_caps.append(cap);
    }
    layout->addWidget(caps, 0, Qt::AlignVCenter);
    repaintOnAppearance(this);
}

QString ShortcutsChecklistRow::detailText(const TrainingShortcut& shortcut)
{
    QString text = shortcut.detail();
    // Example: detail "X" with alternate "Y" reads "X · also Y"; without an alternate the detail
    // stands alone.
    if (shortcut.alternate())
        text += QStringLiteral(" · also ") + *shortcut.alternate();
    return text;
}

void ShortcutsChecklistRow::setState(bool done, bool current, bool lit, bool animated)
{
    // Only done and current count as a change; lit alone just relights the caps below, with no
    // repaint and no accessibility event.
    const bool changed = done != m_done || current != m_current;
    m_done = done;
    m_current = current;
    m_mark->setState(done, current, animated);
    m_title->setColor(done ? LatTheme::muted : LatTheme::ink);
    for (OnboardingKeycap* cap : std::as_const(m_caps))
        cap->setLit(lit);
    if (changed) {
        update();
        if (QAccessible::isActive()) {
            // In a state-change event the set flags name which states changed, not their new
            // values: checked and selected are the two this row reports.
            QAccessible::State state;
            state.checked = true;
            state.selected = true;
            QAccessibleStateChangeEvent event(this, state);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void ShortcutsChecklistRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Shifted up and left by the bleed so the mark's extra margin spreads around the place; redone
    // on every resize because the layout may move the place.
    m_mark->move(m_markPlace->pos() - QPoint(PracticeStateMark::bleed, PracticeStateMark::bleed));
}

void ShortcutsChecklistRow::paintEvent(QPaintEvent*)
{
    // Only the current row paints a background; the others stay transparent.
    if (m_current)
        QPainter(this).fillRect(rect(), LatTheme::fillStrong.resolve());
}
