#include "SettingsWindow/SettingsPopUpButton.h"

#include "Base/LatText.h"
#include "Kit/KeyCombo.h"
#include "Kit/LatAccessiblePopUpButton.h"
#include "Kit/LatAccessibleRefocus.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatComboKeycap.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <algorithm>

namespace {

// The pop-up to a screen reader: see SettingsPopUpButton. The chosen item is its value and
// also its text (read-only, no caret or selection): Orca takes a combo box's value from the
// item selected in its list, which Qt 6.4's list doesn't offer, and else from its text.
class PopUpAccessible : public LatAccessiblePopUpButton
{
public:
    explicit PopUpAccessible(SettingsPopUpButton* box) : LatAccessiblePopUpButton(box) {}

    // An item's words for a screen reader (Qt::AccessibleTextRole) stand for a text drawn
    // with glyphs; without them, its key glyphs are read in words. Its list reads the same.
    QString valueText() const override
    {
        const QString spoken = box()->currentData(Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? SettingsPopUpButton::spokenText(box()->currentText()) : spoken;
    }
    // The list of items, as Qt's own combo box shows it (Qt reads the list's parent back as
    // the combo box).
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == box()->view() ? 0 : -1;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

protected:
    bool isPopupShown() const override { return box()->view()->isVisible(); }
    void showPopup() override { box()->showPopup(); }

private:
    SettingsPopUpButton* box() const { return static_cast<SettingsPopUpButton*>(widget()); }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"SettingsPopUpButton", latAccessible<PopUpAccessible, SettingsPopUpButton>},
    };
}

} // namespace

SettingsPopUpButton::SettingsPopUpButton(QWidget* parent) : QComboBox(parent)
{
    installAccessibleFactory();
    // The list reads an item by its accessible text where it has one (Qt::AccessibleTextRole):
    // every item whose label holds key glyphs gets its words there, as it comes or changes.
    auto speakRows = [this](int first, int last) {
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = model()->index(row, modelColumn(), rootModelIndex());
            const QString label = index.data(Qt::DisplayRole).toString();
            const QString spoken = spokenText(label);
            const QVariant wanted = spoken == label ? QVariant() : QVariant(spoken);
            if (index.data(Qt::AccessibleTextRole) != wanted)
                model()->setData(index, wanted, Qt::AccessibleTextRole);
        }
    };
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [speakRows](const QModelIndex&, int first, int last) { speakRows(first, last); });
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [speakRows](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    speakRows(topLeft.row(), bottomRight.row());
            });
    // A new choice made while the box has the focus (the arrow keys choose without opening
    // the menu) is read again: the value's change event reaches a reader without its text.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { latAccessibleRefocus(this); });
}

QString SettingsPopUpButton::spokenText(const QString& label)
{
    const QSet<QString>& glyphs = LatComboKeycap::symbols();
    const QStringList words = label.split(u' ', Qt::SkipEmptyParts);
    QStringList spoken;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QStringList graphemes = latGraphemes(words[i]);
        const bool allGlyphs
            = std::all_of(graphemes.cbegin(), graphemes.cend(), [&](const QString& g) { return glyphs.contains(g); });
        if (!allGlyphs) {
            spoken << words[i];
            continue;
        }
        // "⌥ Option": the glyphs stand beside their own words, which say it already.
        const QString said = KeyCombo::spokenText(words[i], false, {});
        QStringList rest = words;
        rest.removeAt(i);
        const QString others = rest.join(u' ');
        const QStringList saidWords = said.split(u' ');
        const bool repeated = std::all_of(saidWords.cbegin(), saidWords.cend(),
                                          [&](const QString& w) { return others.contains(w, Qt::CaseInsensitive); });
        if (!repeated)
            spoken << said;
    }
    return spoken.join(u' ');
}
