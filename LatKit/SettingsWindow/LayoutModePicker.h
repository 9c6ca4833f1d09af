#pragma once

#include "Core/Settings/LatSettingsStore.h"
#include "SettingsWindow/LayoutModeCard.h"

#include <QList>
#include <QString>
#include <QWidget>

// The three controls of the Layout page that the settings kit doesn't offer. Each edits one
// value through a binding that the page supplies and shows the binding's value again when
// refresh() is called; refreshing never writes. Only a user's action sets the binding.

// The two layout-mode cards side by side, 10 apart, sharing the width equally: "Columns" and
// "Canvas". A click sets the binding to the card's mode, also when it is the mode already (the
// store ignores an unchanged value). A screen reader sees a group named "Layout" holding the
// two cards.
class LayoutModePicker : public QWidget
{
    Q_OBJECT
public:
    struct Option
    {
        LatSettings::LayoutMode mode;
        QString title;
        QString symbol;
        QString detail;
    };
    static const QList<Option>& options();

    static constexpr int spacing = 10;

    explicit LayoutModePicker(LatSettingsBinding<LatSettings::LayoutMode> selection, QWidget* parent = nullptr);

    void refresh();
    const QList<LayoutModeCard*>& cards() const { return m_cards; }

private:
    LatSettingsBinding<LatSettings::LayoutMode> m_selection;
    QList<LayoutModeCard*> m_cards;
};
