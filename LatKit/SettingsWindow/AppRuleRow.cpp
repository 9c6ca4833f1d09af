#include "SettingsWindow/AppRuleRow.h"

#include "Core/Design/LatTheme.h"
#include "SettingsWindow/AppIcons.h"
#include "SettingsWindow/AppRuleFades.h"
#include "SettingsWindow/AppRuleIconView.h"
#include "SettingsWindow/AppRuleIdText.h"
#include "SettingsWindow/SettingsGroup.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

const QList<std::optional<double>>& AppRuleRow::heightOptions()
{
    static const QList<std::optional<double>> options = {std::nullopt, 0.25, 0.33, 0.5, 0.66, 0.75};
    return options;
}

QString AppRuleRow::heightLabel(std::optional<double> height)
{
    if (!height)
        return tr("Even");
    const double h = *height;
    if (h < 0.29)
        return QStringLiteral("¼");
    if (h < 0.42)
        return QStringLiteral("⅓");
    if (h < 0.58)
        return QStringLiteral("½");
    if (h < 0.7)
        return QStringLiteral("⅔");
    return QStringLiteral("¾");
}

QString AppRuleRow::spokenText(const QString& text)
{
    static const std::pair<QChar, const char*> words[] = {
        {u'¼', "one quarter"}, {u'⅓', "one third"}, {u'½', "one half"}, {u'⅔', "two thirds"}, {u'¾', "three quarters"},
    };
    QString spoken = text;
    for (const auto& [glyph, word] : words)
        spoken.replace(glyph, QLatin1String(word));
    // A fraction on its own (a height) is a value of its own: "One half".
    if (spoken != text && !spoken.isEmpty() && spoken.front() != text.front())
        spoken.front() = spoken.front().toUpper();
    return spoken;
}

AppRuleRow::AppRuleRow(const AppRule& rule, LatSettingsBinding<RuleChoice> action, LatSettingsBinding<bool> stack,
                       LatSettingsBinding<std::optional<double>> height, std::function<void()> onDelete,
                       QWidget* parent)
    : QWidget(parent)
    , m_rule(rule)
    , m_action(std::move(action))
    , m_stack(std::move(stack))
    , m_height(std::move(height))
    , m_onDelete(std::move(onDelete))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_divider = new SettingsDivider(this);
    outer->addWidget(m_divider);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(SettingsGroup::cardPadding, 0, SettingsGroup::cardPadding, 0);
    m_body->setSpacing(0);
    outer->addLayout(m_body);

    auto* main = new QHBoxLayout;
    main->setContentsMargins(0, 10, 0, 10);
    main->setSpacing(12);
    m_icon = new AppRuleIconView(AppIcons::icon(rule.bundleId), this);
    main->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addStretch(1);
    m_name = new LatLabel(rule.appName, LatTheme::sans(13, QFont::Medium), LatTheme::ink, this);
    m_bundleId = new AppRuleIdText(rule.bundleId, this);
    texts->addWidget(m_name);
    texts->addWidget(m_bundleId);
    texts->addStretch(1);
    main->addLayout(texts, 1);
    // At least 12 before the picker besides the spacing on both sides (a spacer gets none).
    main->addItem(new QSpacerItem(12, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));

    QStringList choices;
    for (const RuleChoice choice : RuleChoice::allCases())
        choices << choice.label();
    m_widthPicker = new AppRulePicker(choices, this);
    main->addWidget(m_widthPicker, 0, Qt::AlignVCenter);
    m_remove = new AppRuleRemoveButton(this);
    main->addWidget(m_remove, 0, Qt::AlignVCenter);
    m_body->addLayout(main);

    connect(m_widthPicker, &AppRulePicker::activated, this,
            [this](int index) { m_action.set(RuleChoice::allCases().value(index)); });
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        if (m_onDelete)
            m_onDelete();
    });

    setRule(rule);
    // Its own rule's values until the page gives it the first rule's: looking that up through
    // the bindings would search the settings three times over.
    refresh(rule);
}

void AppRuleRow::makeDetails() const
{
    if (m_stackRow)
        return;
    auto* self = const_cast<AppRuleRow*>(this);
    // Made hidden, so that making them changes nothing on screen.
    m_stackRow = new SettingsToggleRow(
        tr("Keep this app's windows in one column"),
        tr("A new window joins the column of the last one you used, below it, instead of opening its own column."), {},
        {});
    m_stackRow->hide();
    m_stackRow->setParent(self);
    // Indented under the name, and 6 closer to its neighbours than a row of its own.
    m_stackRow->layout()->setContentsMargins(detailIndent, SettingsRow::verticalPadding - 6, 0,
                                             SettingsRow::verticalPadding - 6);
    m_stackRow->toggle()->setChecked(m_shownStack);
    // Not bound: the page shows the stored value in every row at each change, which a binding
    // of every row to the store would do again, looking its rule up each time.
    connect(m_stackRow, &SettingsToggleRow::toggledByUser, self, [self](bool on) { self->m_stack.set(on); });
    m_body->addWidget(m_stackRow);

    QStringList heights;
    for (const auto& option : heightOptions())
        heights << heightLabel(option);
    m_heightPicker = new AppRulePicker(heights);
    m_heightPicker->setAccessibleName(tr("Height for %1").arg(m_rule.appName));
    m_heightRow = new SettingsRow(tr("Height"), tr("How much of the screen height each window takes in the stack"), {},
                                  {}, m_heightPicker);
    m_heightRow->hide();
    m_heightRow->setParent(self);
    m_heightRow->layout()->setContentsMargins(detailIndent, SettingsRow::verticalPadding - 6, 0,
                                              SettingsRow::verticalPadding);
    m_body->addWidget(m_heightRow);
    connect(m_heightPicker, &AppRulePicker::activated, self, [self](int index) {
        if (index >= 0 && index < heightOptions().size())
            self->m_height.set(heightOptions()[index]);
    });
    // Made after the row has its place in the focus chain, their controls would join it at the
    // window's end: they come after the remove button, as they show below it.
    QWidget* previous = m_remove;
    for (const QWidget* line : {static_cast<QWidget*>(m_stackRow), static_cast<QWidget*>(m_heightRow)}) {
        for (QWidget* w : line->findChildren<QWidget*>()) {
            if (w->focusPolicy() & Qt::TabFocus) {
                QWidget::setTabOrder(previous, w);
                previous = w;
            }
        }
    }
}

SettingsToggleRow* AppRuleRow::stackRow() const
{
    makeDetails();
    return m_stackRow;
}

SettingsRow* AppRuleRow::heightRow() const
{
    makeDetails();
    return m_heightRow;
}

AppRulePicker* AppRuleRow::heightPicker() const
{
    makeDetails();
    return m_heightPicker;
}

void AppRuleRow::setRule(const AppRule& rule)
{
    m_rule = rule;
    m_name->setText(rule.appName);
    static_cast<AppRuleIdText*>(m_bundleId)->setText(rule.bundleId);
    const QString widthName = tr("Width for %1").arg(rule.appName);
    if (m_widthPicker->accessibleName() != widthName)
        m_widthPicker->setAccessibleName(widthName);
    const QString removeName = tr("Remove rule for %1").arg(rule.appName);
    if (m_remove->accessibleName() != removeName)
        m_remove->setAccessibleName(removeName);
    if (m_heightPicker) {
        const QString heightName = tr("Height for %1").arg(rule.appName);
        if (m_heightPicker->accessibleName() != heightName)
            m_heightPicker->setAccessibleName(heightName);
    }
}

void AppRuleRow::setShowsDivider(bool shows)
{
    if (m_divider->isHidden() == shows)
        m_divider->setVisible(shows);
}

void AppRuleRow::refresh() { showValues(m_action.get(), m_stack.get(), m_height.get()); }

void AppRuleRow::refresh(const AppRule& first)
{
    showValues(RuleChoice::from(first.action), first.stacks(), first.height);
}

void AppRuleRow::showValues(RuleChoice choice, bool stacks, std::optional<double> height)
{
    // Showing the stored values is no user action: the pickers emit `activated` only for the
    // user, and the switch's signals are blocked.
    m_shownChoice = choice;
    m_shownStack = stacks;
    m_shownHeight = height;
    m_widthPicker->setCurrentIndex(int(choice));

    const bool showStack = choice != RuleChoice::float_;
    const bool showHeight = showStack && stacks;
    if (!showStack && !m_stackRow)
        return; // nothing to show, and nothing made yet to hide
    makeDetails();
    {
        const QSignalBlocker blocker(m_stackRow->toggle());
        m_stackRow->toggle()->setChecked(stacks);
    }
    qsizetype heightIndex = heightOptions().indexOf(height);
    if (heightIndex < 0) {
        // A hand-edited height shows as the option whose label it reads as.
        heightIndex = std::max<qsizetype>(0, m_heightPicker->findText(heightLabel(height)));
    }
    m_heightPicker->setCurrentIndex(int(heightIndex));

    // Lines appear and go with the ease motion, fading in and out in their place.
    const bool settled = isVisible();
    for (QWidget* line : {static_cast<QWidget*>(m_stackRow), static_cast<QWidget*>(m_heightRow)}) {
        const bool shows = line == m_stackRow ? showStack : showHeight;
        if (line->isHidden() != shows)
            continue;
        if (!shows && settled)
            appRuleFadeOut(line);
        if (shows)
            appRuleDropLeavingPictures(line);
        line->setVisible(shows);
        if (shows && settled)
            appRuleFadeIn(line);
    }
}
