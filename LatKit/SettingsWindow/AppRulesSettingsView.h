#pragma once

// The App Rules page: per-application rules for new windows (float, or a fixed width, and
// optionally stacked in one column at a fixed height), and the menu that adds a rule for a
// running application.

#include "Core/Settings/LatSettingsStore.h"
#include "SettingsWindow/SettingsFrame.h"

#include "Kit/LatHoverButton.h"

#include <QAbstractButton>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class AppRuleBlock;
class AppRuleListLayout;
class LatLabel;
class QVBoxLayout;
class QStyleOptionComboBox;
class QVariantAnimation;

QWidget* latAppRulesPage();

// The width choices a rule's row offers, in the picker's order.
class RuleChoice
{
public:
    enum Value { float_, half, twoThirds, full };

    constexpr RuleChoice(Value value = float_) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static QList<RuleChoice> allCases() { return {float_, half, twoThirds, full}; }
    // "Float", "Width ½", "Width ⅔", "Full width": shown as written, never translated.
    QString label() const;
    // The action a choice writes: float, or a width of exactly 0.5, 0.66 or 1.0.
    RuleAction action() const;
    // How a stored action reads: a width below 0.58 is half, below 0.9 two thirds, anything
    // else (more than the screen, or no number at all) full.
    static RuleChoice from(const RuleAction& action);

private:
    Value m_value;
};

// Application icons by bundle identifier (here the desktop-file id).
namespace AppIcons {
// The largest icon file read.
inline constexpr qint64 fileLimit = 2 * 1024 * 1024;
// The installed application's icon: its entry's Icon value, a name looked up in the icon theme
// or an absolute path to a regular image file (read within fileLimit); otherwise the generic
// application icon. Nothing is cached, and nothing an entry says is ever run.
QIcon icon(const QString& bundleId);
QIcon genericApplicationIcon();
} // namespace AppIcons

// The pop-up picker of a rule's row: it shows the current item, drawn as the style draws a
// combo box, and opens a menu of its items (the current one checked and placed over the
// picker). Up, Down, Home and End choose the neighbouring, first or last item at once; Space,
// F4 and Alt+Up or Alt+Down open the menu. It keeps its own size and changes its value by the
// wheel only while it has the focus, so scrolling the page doesn't turn it. A user's choice is
// `activated`; setCurrentIndex() emits nothing. A screen reader finds the current item as its
// value (also its accessible text, where Orca reads a combo box's value) and the items as its
// children, in words: fractions are spoken ("Width two thirds"). A choice made by the keyboard
// or the menu has the focused picker read again with its new value. Lighter than a QComboBox, whose model, view and
// pop-up a page of a thousand rules would build a thousand times.
class AppRulePicker : public QWidget
{
    Q_OBJECT
public:
    explicit AppRulePicker(const QStringList& items, QWidget* parent = nullptr);

    int count() const { return int(m_items.size()); }
    QString itemText(int index) const { return m_items.value(index); }
    int findText(const QString& text) const { return int(m_items.indexOf(text)); }
    int currentIndex() const { return m_current; }
    QString currentText() const { return itemText(m_current); }
    // What a screen reader says for an item: its text with fractions in words.
    QString spokenText(int index) const;
    void setCurrentIndex(int index);
    // What a user's choice does: the item becomes current and `activated` is emitted.
    void choose(int index);

    void showPopup();
    bool isPopupVisible() const;
    // The menu, once it has been opened.
    QMenu* menu() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initStyleOption(QStyleOptionComboBox* option) const;

    QStringList m_items;
    int m_current = -1;
    QPointer<QMenu> m_menu;
    mutable QSize m_sizeHint;
};

// The round remove button: "xmark" in a 24 × 24 circle with a `line` border; under the pointer
// the mark turns `accent` and the circle fills with `fillStrong`. Tool tip "Remove rule".
class AppRuleRemoveButton : public LatHoverButton
{
    Q_OBJECT
public:
    explicit AppRuleRemoveButton(QWidget* parent = nullptr);

    static constexpr int side = 24;
    QSize sizeHint() const override { return {side, side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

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

// The "Add App" button and its menu of running applications. The menu is built afresh each
// time it opens, from the applications running at that moment.
class AddAppRuleMenu : public LatHoverButton
{
    Q_OBJECT
public:
    struct Candidate
    {
        QString bundleId;
        QString name;
        QIcon icon;
    };

    explicit AddAppRuleMenu(std::function<void(const AppRule&)> onAdd, QWidget* parent = nullptr);

    // Whether an identifier already has a rule: the page answers from what it holds, so that
    // a change of the rules costs the menu nothing until it opens.
    void setHasRule(std::function<bool(const QString&)> hasRule) { m_hasRule = std::move(hasRule); }

    // The regular running applications other than this one that have no rule yet, the first
    // instance of each identifier, sorted by name (case-insensitively, ties in listing order).
    QList<Candidate> candidates() const;
    // The menu, once it has been opened.
    QMenu* menu() const { return m_menu; }
    // Builds the items and opens the menu below the button.
    void openMenu();

    static constexpr int faceHeight = 28;
    static constexpr int horizontalPadding = 12;
    static constexpr int symbolSpacing = 5;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void fillMenu();

    std::function<void(const AppRule&)> m_onAdd;
    std::function<bool(const QString&)> m_hasRule;
    QPointer<QMenu> m_menu;
};

// The page. It keeps no copy of the settings: the rows and the menu's list of existing rules
// are brought up to date from the store at every change.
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
    // One entry per rule, in the stored order: its row, or nullptr while the row's block has
    // not been built (it is built when it scrolls near the viewport, or the focus moves into it).
    const QList<AppRuleRow*>& rows() const { return m_rows; }
    // The row of the rule at `index`, its block built first if need be; nullptr out of range.
    AppRuleRow* rowAt(qsizetype index);
    // Whether the row of the rule at `index` has been built.
    bool isRowBuilt(qsizetype index) const { return m_rows.value(index) != nullptr; }

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // Puts the rules into the list in their order, in blocks, in one batch while the list is
    // hidden; only the blocks near the viewport get rows.
    void rebuildList();
    // The first row's divider hidden, every other shown: the first two rows, or every row
    // built after the order changed.
    void updateDividers(bool all);
    AppRuleRow* makeRow(qsizetype index);
    // Makes the rows of a block that stood in for them with an estimated height.
    void buildBlock(AppRuleBlock* block);
    // Builds the blocks that show in the viewport, and one more above and below.
    void buildNearViewport();
    // The estimated heights of the blocks not built, from rows of the same kind that are.
    void updateEstimates();
    // The block that holds the rule at `index`.
    AppRuleBlock* blockOf(qsizetype index) const;
    // The blocks' first indexes after a change of their sizes.
    void placeBlocks();
    // How many rules of each kind a block holds, counted again after its rules changed.
    void countKinds(AppRuleBlock* block);
    // The rule whose values the rule at `index` shows: the first with its identifier.
    const AppRule& firstRuleOf(qsizetype index) const;
    qsizetype firstIndexOf(const QString& bundleId) const;

    LatSettingsStore& m_store;
    LatLabel* m_intro;
    AddAppRuleMenu* m_addMenu;
    SettingsGroup* m_group;
    QWidget* m_empty;
    // The rows, edge to edge in the card, in blocks; only built blocks are widgets.
    QWidget* m_list = nullptr;
    AppRuleListLayout* m_listLayout = nullptr;
    QList<AppRuleBlock*> m_blocks;
    // Each rule as shown (shared with the store's list while nothing changed) and its row, or
    // nullptr.
    QList<AppRule> m_rules;
    QList<AppRuleRow*> m_rows;
    // How many rules each identifier has; the menu offers none of them.
    QHash<QString, int> m_ruleCount;
    // How many identifiers have more than one rule: while none has, each row shows its own
    // rule and nothing need be looked up.
    qsizetype m_sharedIds = 0;
    // The first index of each identifier with more than one rule, found when first asked for
    // after a change.
    mutable QHash<QString, qsizetype> m_firstOfShared;
    mutable bool m_firstOfSharedKnown = false;
    // Measured row heights by kind (float, width, stacked) at m_sampleWidth; 0 when unknown.
    int m_sampleWidth = -1;
    int m_sampleHeight[3] = {0, 0, 0};
    bool m_built = false;
    bool m_building = false;
};
