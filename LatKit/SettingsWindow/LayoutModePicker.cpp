/*
 * Builds one LayoutModeCard per entry of a static option table, in table order, and lays them out
 * in a row. A card's click writes that card's mode through the binding. refresh() reads the
 * binding back and marks the card whose mode matches. Cards never select themselves: the selection
 * shown changes only when refresh() runs.
 */
#include "SettingsWindow/LayoutModePicker.h"

#include "Kit/LatAccessibleRegistration.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>

namespace {

void installAccessibleFactory()
{
    // Registered once; the picker is presented to a screen reader as a grouping that holds the
    // cards.
    static const LatAccessibleRegistration registration{
        {"LayoutModePicker", latAccessibleRole<QAccessible::Grouping>},
    };
}

} // namespace

const QList<LayoutModePicker::Option>& LayoutModePicker::options()
{
    // Titles and details are stored untranslated and only marked for the "LayoutPage" context. The
    // constructor translates them when it builds the cards.
    static const QList<Option> table{
        {LatSettings::LayoutMode::columns, QStringLiteral(QT_TRANSLATE_NOOP("LayoutPage", "Columns")),
         QStringLiteral("rectangle.split.3x1"),
         QStringLiteral(
             QT_TRANSLATE_NOOP("LayoutPage", "Windows line up side by side in a row and share the screen neatly."))},
        {LatSettings::LayoutMode::canvas, QStringLiteral(QT_TRANSLATE_NOOP("LayoutPage", "Canvas")),
         QStringLiteral("rectangle.3.group"),
         QStringLiteral(
             QT_TRANSLATE_NOOP("LayoutPage", "One long desk. Windows keep their own size; you slide the whole desk."))},
    };
    return table;
}

LayoutModePicker::LayoutModePicker(LatSettingsBinding<LatSettings::LayoutMode> selection, QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection))
{
    installAccessibleFactory();
    setAccessibleName(QCoreApplication::translate("LayoutPage", "Layout"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // Read once for the initial marks; every later change reaches the cards through refresh().
    const LatSettings::LayoutMode current = m_selection.get();
    for (const Option& option : options()) {
        auto* card = new LayoutModeCard(
            QCoreApplication::translate("LayoutPage", qPrintable(option.title)), option.symbol,
            QCoreApplication::translate("LayoutPage", qPrintable(option.detail)), option.mode == current);
        // Equal stretch gives each card the same share of the width.
        row->addWidget(card, 1, Qt::AlignTop);
        m_cards.append(card);
        // Copied so that the lambda captures the mode by value, not the loop variable.
        const LatSettings::LayoutMode mode = option.mode;
        // Only writes the binding; the card is marked selected on the next refresh().
        connect(card, &QAbstractButton::clicked, this, [this, mode] { m_selection.set(mode); });
    }
}

void LayoutModePicker::refresh()
{
    const LatSettings::LayoutMode current = m_selection.get();
    // Card i pairs with options()[i] because the constructor appended the cards in table order.
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setSelected(options()[i].mode == current);
}
