/*
 * Draws the box that starts recording, showing either the prompt or the combinations.
 * showRecording and showCombos each swap which child is visible, set the symbol, and store in
 * m_shown what is shown in words. Each then rebuilds the accessible description from m_shown and
 * the details, so details set earlier take effect only at that point. The border turns accent
 * while recording or while focus arrived by Tab. An accessible wrapper exposes the box as one
 * button whose press action clicks it.
 */
#include "SettingsWindow/ShortcutRecorderBox.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatSurface.h"
#include "Kit/LatSymbolView.h"
#include "Kit/ShortcutCombos.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace {

// The recorder box: one button (the combination, prompt and symbol it draws are said in its
// description, not reached one by one), pressed as a click.
class RecorderBoxAccessible : public LatAccessibleLeaf
{
public:
    explicit RecorderBoxAccessible(QWidget* box) : LatAccessibleLeaf(box, QAccessible::Button) {}

    // Press comes first, ahead of the base widget's own actions.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // A press on a disabled box does nothing.
        if (widget()->isEnabled())
            static_cast<QAbstractButton*>(widget())->click();
    }
};

} // namespace

ShortcutRecorderBox::ShortcutRecorderBox(QWidget* parent)
    : QAbstractButton(parent)
    , m_prompt(new LatLabel(QCoreApplication::translate("ShortcutEditor", "Press the new shortcut\u2026"),
                            LatTheme::sans(12.5, QFont::Normal), LatTheme::accent))
    , m_combos(new ShortcutCombos({}))
    , m_symbol(new LatSymbolView(QStringLiteral("keyboard"), 13, QFont::Normal, LatTheme::muted))
{
    static const LatAccessibleRegistration registration{
        {"ShortcutRecorderBox", latAccessible<RecorderBoxAccessible>},
    };
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(boxHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    layout->setSpacing(6);
    layout->addWidget(m_prompt, 0, Qt::AlignVCenter);
    layout->addWidget(m_combos, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addSpacing(8);
    layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    // The children let mouse presses through, so a click anywhere in the box reaches the button
    // itself.
    for (QWidget* child :
         {static_cast<QWidget*>(m_prompt), static_cast<QWidget*>(m_combos), static_cast<QWidget*>(m_symbol)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Until showRecording is called, the prompt stays hidden and the empty combinations view is
    // what shows.
    m_prompt->hide();
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void ShortcutRecorderBox::showRecording()
{
    m_recordingShown = true;
    m_combos->hide();
    m_prompt->show();
    m_symbol->setName(QStringLiteral("record.circle.fill"));
    m_symbol->setColor(LatTheme::accent);
    m_shown = m_prompt->text();
    describe();
    update();
}

void ShortcutRecorderBox::showCombos(const QList<LatKeyCombo>& combos)
{
    m_recordingShown = false;
    m_prompt->hide();
    m_combos->setCombos(combos);
    m_combos->show();
    m_symbol->setName(QStringLiteral("keyboard"));
    m_symbol->setColor(LatTheme::muted);
    m_shown = ShortcutCombos::spokenText(combos) + QLatin1Char('.');
    describe();
    update();
}

void ShortcutRecorderBox::describe()
{
    // The shown text and each detail are joined by spaces: m_shown "Press the new shortcut…" with
    // details ["A problem.", "A hint."] reads "Press the new shortcut… A problem. A hint."
    const QString description = (QStringList{m_shown} + m_details).join(QLatin1Char(' '));
    // The description is set only when it differs, so repeating the same show leaves it untouched.
    if (description != accessibleDescription())
        setAccessibleDescription(description);
}

// The width follows the layout's content; the height is always boxHeight, and minimumSizeHint
// returns the same.
QSize ShortcutRecorderBox::sizeHint() const { return {layout()->sizeHint().width(), boxHeight}; }

void ShortcutRecorderBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(rect());
    LatSurface::fill(p, shape, cornerRadius, LatTheme::fill);
    const bool accentBorder = m_recordingShown || m_keyboardFocus;
    LatSurface::strokeBorder(p, shape, cornerRadius, accentBorder ? QColor(LatTheme::accent) : QColor(LatTheme::line),
                             accentBorder ? 1.5 : 1);
}

void ShortcutRecorderBox::keyPressEvent(QKeyEvent* event)
{
    // Return or Enter with no modifier clicks the box; with any modifier the key goes to the base
    // handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ShortcutRecorderBox::focusInEvent(QFocusEvent* event)
{
    // Only Tab and Backtab count as keyboard focus, so the focus popUp gives with
    // PopupFocusReason, or a mouse click, leaves the border in the line color.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void ShortcutRecorderBox::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QAbstractButton::focusOutEvent(event);
}
