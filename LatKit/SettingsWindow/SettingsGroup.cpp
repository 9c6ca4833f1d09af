/*
 * Builds a vertical stack of title, rounded card and footer, and fills the card with rows. addRows
 * and addDivider both go through addWidget, so every divider gets the same edge-to-edge handling.
 * The footer label is only created by setFooter, which the constructor also calls.
 */
#include "SettingsWindow/SettingsGroup.h"

#include "Kit/LatSurface.h"
#include "SettingsWindow/BleedingItem.h"
#include "SettingsWindow/SettingsDivider.h"

#include <QVBoxLayout>
#include <QWidgetItem>

SettingsGroup::SettingsGroup(const QString& title, const QString& footer, QWidget* parent)
    : QWidget(parent)
    , m_title(new SettingsLabel(title, this))
    , m_card(new QWidget(this))
    , m_cardLayout(new QVBoxLayout(m_card))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);

    auto* titleBox = new QVBoxLayout;
    titleBox->setContentsMargins(textInset, 0, 0, 0);
    titleBox->addWidget(m_title);
    layout->addLayout(titleBox);
    // A hidden title takes no room in the layout.
    m_title->setVisible(!title.isEmpty());

    m_cardLayout->setContentsMargins(cardPadding, 0, cardPadding, 0);
    m_cardLayout->setSpacing(0);
    latCard(m_card, cardRadius);
    layout->addWidget(m_card);

    // The footer is made when there is one to show: most groups have none.
    m_footerBox = new QVBoxLayout;
    m_footerBox->setContentsMargins(textInset, 0, textInset, 0);
    layout->addLayout(m_footerBox);
    setFooter(footer);
}

void SettingsGroup::addWidget(QWidget* row)
{
    if (!row)
        return;
    if (qobject_cast<SettingsDivider*>(row)) {
        // Reparenting hides a widget, so only a divider the caller explicitly hid stays hidden.
        const bool hiddenByCaller = row->isHidden() && row->testAttribute(Qt::WA_WState_ExplicitShowHide);
        row->setParent(m_card);
        // The cardPadding lets the divider reach across the card's side padding.
        m_cardLayout->addItem(new BleedingItem(row, cardPadding));
        if (!hiddenByCaller)
            row->show();
        return;
    }
    m_cardLayout->addWidget(row);
}

void SettingsGroup::addDivider() { addWidget(new SettingsDivider); }

void SettingsGroup::addRows(const QList<QWidget*>& rows)
{
    bool first = true;
    for (QWidget* row : rows) {
        if (!row)
            continue;
        // Rows a, null, b give a, divider, b: null rows are skipped without adding a divider.
        if (!first)
            addDivider();
        addWidget(row);
        first = false;
    }
}

QString SettingsGroup::title() const { return m_title->text(); }
QString SettingsGroup::footer() const { return m_footer ? m_footer->text() : QString(); }

void SettingsGroup::setFooter(const QString& footer)
{
    // Once made, the footer label is kept and only hidden when emptied.
    if (!m_footer) {
        if (footer.isEmpty())
            return;
        m_footer = new SettingsFooterText(footer, this);
        m_footerBox->addWidget(m_footer);
    }
    m_footer->setText(footer);
    m_footer->setVisible(!footer.isEmpty());
}
