#pragma once

#include "SettingsWindow/SettingsFooterText.h"
#include "SettingsWindow/SettingsLabel.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

// A titled card of rows: the title (when there is one) 2 in from the left, then the card
// (`latCard`, radius 14; rows stacked without spacing, 16 in from each side, as wide as the
// group), then the footer (when there is one) 2 in from each side, 9 between the three. A
// missing title or footer leaves no gap.
class SettingsGroup : public QWidget
{
    Q_OBJECT
public:
    static constexpr int spacing = 9;
    static constexpr int cardPadding = 16;
    static constexpr qreal cardRadius = 14;
    static constexpr int textInset = 2;

    explicit SettingsGroup(const QString& title = {}, const QString& footer = {}, QWidget* parent = nullptr);

    // Adds a row (or any widget) to the card as it is; a SettingsDivider runs edge to edge.
    void addWidget(QWidget* row);
    void addDivider();
    // Adds the rows with a divider between each two neighbours.
    void addRows(const QList<QWidget*>& rows);

    QString title() const;
    QString footer() const;
    // An empty footer removes it.
    void setFooter(const QString& footer);

    QWidget* card() const { return m_card; }
    SettingsLabel* titleLabel() const { return m_title; }
    // Null until the group has had a footer.
    SettingsFooterText* footerText() const { return m_footer; }

private:
    SettingsLabel* m_title;
    QWidget* m_card;
    QVBoxLayout* m_cardLayout;
    QVBoxLayout* m_footerBox = nullptr;
    SettingsFooterText* m_footer = nullptr;
};
