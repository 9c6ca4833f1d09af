#pragma once

// The App Rules page: per-application rules for new windows (float, or a fixed width, and
// optionally stacked in one column at a fixed height), and the menu that adds a rule for a
// running application. Its parts are in files of their own: the list (AppRuleList), its rows
// (AppRuleRow, AppRulePicker, AppRuleRemoveButton), the menu (AddAppRuleMenu), the width
// choices (RuleChoice) and the icons (AppIcons).

#include "Core/Settings/LatSettingsStore.h"
#include "SettingsWindow/AddAppRuleMenu.h"
#include "SettingsWindow/AppIcons.h"
#include "SettingsWindow/AppRuleList.h"
#include "SettingsWindow/AppRulePicker.h"
#include "SettingsWindow/AppRuleRemoveButton.h"
#include "SettingsWindow/AppRuleRow.h"
#include "SettingsWindow/RuleChoice.h"
#include "SettingsWindow/SettingsGroup.h"
#include "SettingsWindow/SettingsPage.h"

#include <QString>
#include <optional>

class LatLabel;

QWidget* latAppRulesPage();

// The page: the intro line with the Add App menu, and one group holding the empty state or the
// list of rules. It keeps no copy of the settings: at every change of the store the list
// brings its rows up to date, and the menu asks it which identifiers have a rule.
class AppRulesSettingsView : public SettingsPage
{
    Q_OBJECT
public:
    explicit AppRulesSettingsView(QWidget* parent = nullptr);
    ~AppRulesSettingsView() override;

    // The choice of the first rule with this identifier (float when there is none); setting it
    // replaces that rule's action and leaves stack and height alone, or does nothing without a
    // rule.
    LatSettingsBinding<RuleChoice> actionBinding(const QString& bundleId);
    // A property of the first rule with this identifier, false or absent when there is none;
    // setting it changes that rule (stack always to true or false, never absent), or nothing
    // without one.
    LatSettingsBinding<bool> stackBinding(const QString& bundleId);
    LatSettingsBinding<std::optional<double>> heightBinding(const QString& bundleId);

    // Removes every rule with this identifier.
    void removeRules(const QString& bundleId);
    // Appends the rule.
    void addRule(const AppRule& rule);
    // What a row's remove button does: removes the rules with the identifier, says so to a
    // screen reader ("Removed <app>") and, when the focus was in the row, moves it to the next
    // rule's row, else the one before, else to "Add App".
    void removeRulesFromRow(const QString& bundleId);
    // What the Add App menu does: appends the rule, says so ("Added <app>") and puts the focus
    // on the new row's width picker.
    void addRuleFromMenu(const AppRule& rule);

    AddAppRuleMenu* addMenu() const { return m_addMenu; }
    LatLabel* introText() const { return m_intro; }
    SettingsGroup* group() const { return m_group; }
    QWidget* emptyState() const { return m_empty; }
    AppRuleList* list() const { return m_list; }
    // One entry per rule, in the stored order: its row, or nullptr while the row's block has
    // not been built (it is built when it scrolls near the viewport, or the focus moves into it).
    const QList<AppRuleRow*>& rows() const { return m_list->rows(); }
    // The row of the rule at `index`, its block built first if need be; nullptr out of range.
    AppRuleRow* rowAt(qsizetype index) { return m_list->rowAt(index); }
    // Whether the row of the rule at `index` has been built.
    bool isRowBuilt(qsizetype index) const { return m_list->isRowBuilt(index); }

private:
    void refresh();
    AppRuleRow* makeRow(const AppRule& rule);

    LatSettingsStore& m_store;
    LatLabel* m_intro;
    AddAppRuleMenu* m_addMenu;
    SettingsGroup* m_group;
    QWidget* m_empty;
    AppRuleList* m_list;
};
