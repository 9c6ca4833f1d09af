#pragma once

#include "Core/Settings/LatSettingsStore.h"
#include "SettingsWindow/AppRulePicker.h"
#include "SettingsWindow/AppRuleRemoveButton.h"
#include "SettingsWindow/RuleChoice.h"
#include "SettingsWindow/SettingsDivider.h"
#include "SettingsWindow/SettingsRow.h"
#include "SettingsWindow/SettingsToggleRow.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class LatLabel;
class QVBoxLayout;

// The row of one rule: icon, name and bundle identifier, the width picker and the remove
// button; below them, while the choice is a width, the stacking switch, and while that is on,
// the height row (both made when first needed). The texts are the rule's own (the copy the
// row was made with); the controls read and write through the bindings, which address the
// first rule with the identifier. The row runs the card's full width: the divider above it
// (shown for every row but the first) from edge to edge, the rest inset by the card's padding.
class AppRuleRow : public QWidget
{
    Q_OBJECT
public:
    AppRuleRow(const AppRule& rule, LatSettingsBinding<RuleChoice> action, LatSettingsBinding<bool> stack,
               LatSettingsBinding<std::optional<double>> height, std::function<void()> onDelete,
               QWidget* parent = nullptr);

    static constexpr int iconSide = 28;
    static constexpr int detailIndent = 40;
    // The picker's options: absent ("Even") and then the fractions.
    static const QList<std::optional<double>>& heightOptions();
    // "Even" for absent; "¼" below 0.29, "⅓" below 0.42, "½" below 0.58, "⅔" below 0.7, else
    // "¾".
    static QString heightLabel(std::optional<double> height);
    // A text as a screen reader should say it: the fractions "¼ ⅓ ½ ⅔ ¾" in words ("Width ⅔" is
    // "Width two thirds", "½" is "One half").
    static QString spokenText(const QString& text);

    const AppRule& rule() const { return m_rule; }
    // Takes the rule's texts anew (the row stands for the same identifier).
    void setRule(const AppRule& rule);
    // Shows the bound values; writes and emits nothing.
    void refresh();
    // The same with the values of `first`, the first rule with the row's identifier, which the
    // page has at hand (the bindings look for it).
    void refresh(const AppRule& first);
    void setShowsDivider(bool shows);

    AppRulePicker* widthPicker() const { return m_widthPicker; }
    AppRuleRemoveButton* removeButton() const { return m_remove; }
    SettingsDivider* divider() const { return m_divider; }
    // Made on first use, hidden until the values call for them.
    SettingsToggleRow* stackRow() const;
    SettingsRow* heightRow() const;
    AppRulePicker* heightPicker() const;
    LatLabel* nameText() const { return m_name; }
    QWidget* bundleIdText() const { return m_bundleId; }

private:
    void makeDetails() const;
    void showValues(RuleChoice choice, bool stacks, std::optional<double> height);

    AppRule m_rule;
    LatSettingsBinding<RuleChoice> m_action;
    LatSettingsBinding<bool> m_stack;
    LatSettingsBinding<std::optional<double>> m_height;
    std::function<void()> m_onDelete;
    SettingsDivider* m_divider;
    QVBoxLayout* m_body;
    QWidget* m_icon;
    LatLabel* m_name;
    QWidget* m_bundleId;
    AppRulePicker* m_widthPicker;
    AppRuleRemoveButton* m_remove;
    mutable SettingsToggleRow* m_stackRow = nullptr;
    mutable SettingsRow* m_heightRow = nullptr;
    mutable AppRulePicker* m_heightPicker = nullptr;
    RuleChoice m_shownChoice = RuleChoice::float_;
    bool m_shownStack = false;
    std::optional<double> m_shownHeight;
};
