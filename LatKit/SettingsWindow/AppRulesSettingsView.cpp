/*
 * Builds the app-rules settings page: an intro line with the add menu above a card that holds an
 * empty-state notice and the AppRuleList of rows. Every change goes through the shared
 * LatSettingsStore. Its settingsChanged signal calls refresh(), which hands the stored rules to
 * the list and shows the notice only when there are none. Each row reads and writes through
 * bindings that look up the first rule with its bundle identifier on every call, so a row is tied
 * to an identifier rather than to a list position. Removing or adding a rule moves the keyboard
 * focus and makes a screen-reader announcement.
 */
#include "SettingsWindow/AppRulesSettingsView.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleAnnouncement.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSymbolView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

namespace {

// A linear search that returns only the first match, so later rules with the same identifier are
// never read or written through the bindings. It returns null when no rule matches.
AppRule* firstRule(LatSettings& settings, const QString& bundleId)
{
    for (AppRule& rule : settings.appRules) {
        if (rule.bundleId == bundleId)
            return &rule;
    }
    return nullptr;
}

const AppRule* firstRule(const LatSettings& settings, const QString& bundleId)
{
    // Reuses the mutable overload; the result is handed back as const, so nothing is written
    // through it.
    return firstRule(const_cast<LatSettings&>(settings), bundleId);
}

} // namespace

AppRulesSettingsView::AppRulesSettingsView(QWidget* parent)
    : SettingsPage(SettingsSection::appRules, Scrolls::yes, parent), m_store(LatSettingsStore::shared())
{
    auto* intro = new QWidget;
    auto* introLayout = new QHBoxLayout(intro);
    introLayout->setContentsMargins(0, 0, 0, 0);
    introLayout->setSpacing(8);
    m_intro = new LatLabel(
        tr("New windows of these apps open floating or at a fixed width, or stack together in one column."),
        LatTheme::sans(12.5, QFont::Normal), LatTheme::muted);
    introLayout->addWidget(m_intro, 1, Qt::AlignVCenter);
    m_addMenu = new AddAppRuleMenu([this](const AppRule& rule) { addRuleFromMenu(rule); });
    introLayout->addWidget(m_addMenu, 0, Qt::AlignVCenter);
    addContent(intro);

    m_group = new SettingsGroup;
    m_empty = new QWidget;
    auto* empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 36, 0, 36);
    empty->setSpacing(8);
    auto* symbol = new LatSymbolView(QStringLiteral("app.dashed"), 26, QFont::Light, LatTheme::muted);
    empty->addWidget(symbol, 0, Qt::AlignHCenter);
    empty->addSpacing(4);
    auto* title = new LatLabel(tr("No app rules yet"), LatTheme::sans(14, QFont::Medium), LatTheme::ink);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    empty->addWidget(title);
    auto* hint = new LatLabel(tr("Float a calculator, or always open your editor at ⅔ width."),
                              LatTheme::sans(12, QFont::Normal), LatTheme::muted);
    // The hint contains ⅔, so its accessible name reads "at two thirds width."
    hint->setAccessibleName(AppRuleRow::spokenText(hint->text()));
    hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    empty->addWidget(hint);
    m_group->addWidget(m_empty);
    m_list = new AppRuleList(
        scrollArea(), [this](const AppRule& rule) { return makeRow(rule); }, m_group->card());
    m_group->card()->layout()->addItem(m_list->makeCardItem());
    addContent(m_group);

    // Lets the menu ask the list which apps already have a rule; the answer is false while there
    // is no list.
    m_addMenu->setHasRule([this](const QString& bundleId) { return m_list && m_list->hasRule(bundleId); });
    connect(&m_store, &LatSettingsStore::settingsChanged, this, &AppRulesSettingsView::refresh);
    // Fills the page once now; every later fill comes from settingsChanged.
    refresh();
}

AppRulesSettingsView::~AppRulesSettingsView()
{
    // The list goes first, while the scroll area it watches is still whole.
    delete std::exchange(m_list, nullptr);
}

AppRuleRow* AppRulesSettingsView::makeRow(const AppRule& rule)
{
    const QString id = rule.bundleId;
    // The identifier is captured by value, so the bindings and the delete callback keep addressing
    // it even after setRule() changes the row's texts.
    return new AppRuleRow(rule, actionBinding(id), stackBinding(id), heightBinding(id),
                          [this, id] { removeRulesFromRow(id); });
}

void AppRulesSettingsView::refresh()
{
    // m_list is null once the destructor has begun, so a late settingsChanged does nothing.
    if (!m_list)
        return;
    const QList<AppRule>& rules = m_store.settings().appRules;
    m_empty->setVisible(rules.isEmpty());
    m_list->setRules(rules);
}

LatSettingsBinding<RuleChoice> AppRulesSettingsView::actionBinding(const QString& bundleId)
{
    return {[this, bundleId] {
                const AppRule* rule = firstRule(m_store.settings(), bundleId);
                // With no rule left for the identifier, the getter reads float_.
                return rule ? RuleChoice::from(rule->action) : RuleChoice(RuleChoice::float_);
            },
            [this, bundleId](const RuleChoice& choice) {
                // Checked before update() because the update lambda dereferences the lookup
                // without a null test.
                if (!firstRule(m_store.settings(), bundleId))
                    return;
                m_store.update([&](LatSettings& s) { firstRule(s, bundleId)->action = choice.action(); });
            }};
}

LatSettingsBinding<bool> AppRulesSettingsView::stackBinding(const QString& bundleId)
{
    return {[this, bundleId] {
                const AppRule* rule = firstRule(m_store.settings(), bundleId);
                return rule ? rule->stacks() : false;
            },
            [this, bundleId](const bool& on) {
                if (!firstRule(m_store.settings(), bundleId))
                    return;
                m_store.update([&](LatSettings& s) { firstRule(s, bundleId)->setStacks(on); });
            }};
}

LatSettingsBinding<std::optional<double>> AppRulesSettingsView::heightBinding(const QString& bundleId)
{
    return {[this, bundleId] {
                const AppRule* rule = firstRule(m_store.settings(), bundleId);
                return rule ? rule->height : std::nullopt;
            },
            [this, bundleId](const std::optional<double>& height) {
                if (!firstRule(m_store.settings(), bundleId))
                    return;
                m_store.update([&](LatSettings& s) { firstRule(s, bundleId)->height = height; });
            }};
}

void AppRulesSettingsView::removeRules(const QString& bundleId)
{
    // Drops every rule with the identifier, not just the first, so duplicate rows go together.
    m_store.update(
        [&](LatSettings& s) { s.appRules.removeIf([&](const AppRule& rule) { return rule.bundleId == bundleId; }); });
}

void AppRulesSettingsView::addRule(const AppRule& rule)
{
    m_store.update([&](LatSettings& s) { s.appRules.append(rule); });
}

void AppRulesSettingsView::removeRulesFromRow(const QString& bundleId)
{
    const QList<AppRule>& rules = m_list->rules();
    const QList<AppRuleRow*>& rows = m_list->rows();
    const qsizetype first = m_list->firstIndexOf(bundleId);
    if (first < 0)
        return;
    // Copied before the removal so the announcement still has the name.
    const QString name = rules[first].appName;
    // The focus moves before the row goes: a focused control that is disabled or hidden would
    // hand it to whatever comes next in the chain, and a screen reader would read that first.
    QWidget* focus = QApplication::focusWidget();
    qsizetype focused = -1;
    // Only the rows of the removed identifier are checked, and the loop stops at the first one
    // that holds the focus.
    for (qsizetype i = 0; i < rules.size() && focus && focused < 0; ++i) {
        if (rules[i].bundleId == bundleId && rows[i] && rows[i]->isAncestorOf(focus))
            focused = i;
    }
    if (focused >= 0) {
        // The next rule that stays, else the one before, else the button above the list.
        qsizetype target = -1;
        // A match sets target back to -1, so the search goes on. For example, with rules A, B, A,
        // C, removing A with the focus in row 2 lands on C at 3; with the focus in row 0 it lands
        // on B at 1.
        for (qsizetype i = focused + 1; i < rules.size() && target < 0; ++i)
            target = rules[i].bundleId != bundleId ? i : -1;
        for (qsizetype i = focused - 1; i >= 0 && target < 0; --i)
            target = rules[i].bundleId != bundleId ? i : -1;
        QWidget* next = m_addMenu;
        // A null row leaves the add menu as the target.
        if (AppRuleRow* row = target >= 0 ? rowAt(target) : nullptr)
            next = row->removeButton();
        next->setFocus(Qt::OtherFocusReason);
        scrollArea()->ensureWidgetVisible(next);
    }
    removeRules(bundleId);
    latAccessibleAnnounce(this, tr("Removed %1").arg(name));
}

void AppRulesSettingsView::addRuleFromMenu(const AppRule& rule)
{
    addRule(rule);
    // The rule was just appended, so the last equal entry is its new row, even when an earlier
    // rule is identical. Without a row, the method returns with no focus change and no
    // announcement.
    const qsizetype index = m_list->rules().lastIndexOf(rule);
    AppRuleRow* row = index >= 0 ? rowAt(index) : nullptr;
    if (!row)
        return;
    // Focus lands on the new row's width picker, and the page scrolls to it before the
    // announcement.
    row->widthPicker()->setFocus(Qt::OtherFocusReason);
    scrollArea()->ensureWidgetVisible(row->widthPicker());
    latAccessibleAnnounce(this, tr("Added %1").arg(rule.appName));
}

// Returns a page without a parent; the caller owns it.
QWidget* latAppRulesPage() { return new AppRulesSettingsView; }
