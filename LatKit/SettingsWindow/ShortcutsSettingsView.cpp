#include "SettingsWindow/ShortcutsSettingsView.h"

#include "Core/Settings/LatSettingsStore.h"
#include "Kit/KeyCombo.h"
#include "Kit/LatPickerBinding.h"
#include "Kit/LatSegmentedPicker.h"
#include "SettingsWindow/SettingsCrossFade.h"
#include "SettingsWindow/SettingsDisabledFade.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsPillButtonStyle.h"
#include "SettingsWindow/ShortcutEditor.h"
#include "SettingsWindow/ShortcutEditorPopup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHideEvent>
#include <QLayout>
#include <algorithm>

namespace {

const QString dimTag = QStringLiteral("shortcutsDimmed");

// Draws a widget at `opacity` while it stays enabled (a dimmed row can still be clicked).
void dim(QWidget* widget, bool dimmed)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!dimmed) {
        if (effect && effect->objectName() == dimTag)
            widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        effect->setObjectName(dimTag);
        effect->setOpacity(ShortcutsSettingsView::dimmedOpacity);
        widget->setGraphicsEffect(effect);
    }
}

// The rows of this page sit closer than the kit's: `padding` above and below, at least 44 high.
void tighten(SettingsRow* row, int padding)
{
    row->layout()->setContentsMargins(0, padding, 0, padding);
    row->setMinimumHeight(44);
}

} // namespace

ShortcutsSettingsView::ShortcutsSettingsView(QWidget* parent)
    : SettingsPage(SettingsSection::shortcuts, Scrolls::yes, parent)
{
    // Modifier.
    auto* modifier = new SettingsGroup(
        tr("Modifier"),
        tr("Shortcuts start with this key unless you changed them. Click a shortcut to change it or turn it off."));
    QStringList segments;
    QStringList spoken;
    for (const LatSettings::ModKey key : modKeys()) {
        segments << key.symbol();
        spoken << KeyCombo::spokenText(key.symbol(), false, {}); // "Control Option" for ⌃⌥
    }
    m_modPicker = new LatSegmentedPicker(segments);
    m_modPicker->setSpokenNames(spoken);
    m_modPicker->setAccessibleName(tr("Mod key"));
    modifier->addWidget(new SettingsRow(tr("Mod key"), {}, QStringLiteral("command"), {}, m_modPicker));
    m_changedDivider = new SettingsDivider;
    modifier->addWidget(m_changedDivider);
    m_resetAll = new SettingsPillButton(SettingsPillButtonStyle::Kind::secondary, tr("Reset All"));
    m_changedRow = new SettingsRow(tr("Changed shortcuts"), tr("Put every shortcut back to its default"),
                                   QStringLiteral("arrow.counterclockwise"), {}, m_resetAll);
    modifier->addWidget(m_changedRow);
    addContent(modifier);

    // One group per shortcut group. Each button is built with the keys it shows, so the refresh
    // below finds nothing to rebuild.
    const LatSettings& settings = LatSettingsStore::shared().settings();
    for (const QString& name : LatShortcuts::groups()) {
        auto* group = new SettingsGroup(groupTitle(name));
        QList<QWidget*> rows;
        for (const LatShortcutAction& action : LatShortcuts::actions()) {
            if (action.group != name)
                continue;
            auto* button = new ShortcutCombosButton(action.title, LatShortcuts::combos(action, settings));
            auto* row = new SettingsRow(action.title, action.caption.value_or(QString()), action.symbol, {}, button);
            tighten(row, action.caption ? 7 : 0);
            const QString id = action.id;
            connect(button, &QAbstractButton::clicked, this, [this, id] { openEditor(id); });
            m_rows.insert(id, row);
            m_buttons.insert(id, button);
            rows << row;
        }
        group->addRows(rows);
        if (name == QLatin1String("Focus")) {
            m_upDownRow = new SettingsToggleRow(
                tr("\u2191 and \u2193 move between rows"),
                tr("When a window isn't in a stack, the up and down shortcuts go to the row above or below."),
                QStringLiteral("arrow.up.and.down"));
            m_upDownRow->bind(LatSettingsStore::shared().binding(&LatSettings::upDownMovesBetweenRows,
                                                                 &LatSettings::setUpDownMovesBetweenRows));
            // The arrows stay on screen; a screen reader says them in words.
            const QString spoken = ShortcutEditor::spokenText(m_upDownRow->title());
            m_upDownRow->titleText()->setAccessibleName(spoken);
            m_upDownRow->toggle()->setAccessibleName(spoken);
            group->addDivider();
            group->addWidget(m_upDownRow);
        }
        m_groups.insert(name, group);
        addContent(group);
    }

    // Workspaces, for reference.
    m_workspaces = new SettingsGroup(tr("Workspaces"), tr("Workspace shortcuts follow the modifier key."));
    m_goToRow = new SettingsRow(tr("Go to workspace"), {}, QStringLiteral("number"));
    m_moveToRow = new SettingsRow(tr("Move to workspace"), {}, QStringLiteral("arrow.down.to.line"));
    for (SettingsRow* row : {m_goToRow, m_moveToRow}) {
        tighten(row, 0);
        row->setFixedHeight(44);
    }
    m_workspaces->addRows({m_goToRow, m_moveToRow});
    addContent(m_workspaces);

    // Only what the user does writes; refreshing below never does.
    connect(m_resetAll, &QAbstractButton::clicked, this,
            [] { LatSettingsStore::shared().update([](LatSettings& s) { LatShortcuts::resetAll(s); }); });
    connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this, &ShortcutsSettingsView::refresh);
    // Bound after refresh is connected: a new modifier set's cross-fade grabs the page, picker
    // included, as it was before the change.
    latBindPicker(m_modPicker, modKeys(), LatSettingsStore::shared().binding(&LatSettings::modKey));
    refresh();
}

ShortcutsSettingsView::~ShortcutsSettingsView()
{
    // The popup is a child window of the page and goes with it; its editor ends a recording.
    delete m_popup.data();
}

QList<LatSettings::ModKey> ShortcutsSettingsView::modKeys()
{
    return {LatSettings::ModKey::alt, LatSettings::ModKey::ctrlAlt, LatSettings::ModKey::cmdAlt};
}

QString ShortcutsSettingsView::groupTitle(const QString& name)
{
    if (name == QLatin1String("Focus"))
        return tr("Focus");
    if (name == QLatin1String("Move"))
        return tr("Move");
    if (name == QLatin1String("Size"))
        return tr("Size");
    if (name == QLatin1String("Windows"))
        return tr("Windows");
    return tr("Stacks");
}

QString ShortcutsSettingsView::focusFooter(const LatSettings& settings)
{
    if (settings.upDownMovesBetweenRows() && settings.virtualWorkspacesEnabled)
        return tr("\u2191 and \u2193 go to the window above or below in a stack. At the top or bottom of a stack, or "
                  "when a window isn't in one, they go to the row above or below.");
    return tr("\u2191 and \u2193 go to the window above or below in a stack.");
}

QStringList ShortcutsSettingsView::workspaceRange(qint64 count)
{
    if (count < 2)
        return {QStringLiteral("1")};
    return {QStringLiteral("1"), QStringLiteral("\u2026"), QString::number(std::min<qint64>(count, 9))};
}

QString ShortcutsSettingsView::notUsedInCanvas()
{
    static const QString text = tr("(not used in Canvas)");
    return text;
}

QString ShortcutsSettingsView::needsWorkspaces()
{
    static const QString text = tr("Needs workspaces");
    return text;
}

bool ShortcutsSettingsView::rowDimmed(const LatShortcutAction& action, const LatSettings& settings)
{
    return settings.layoutMode() == LatSettings::LayoutMode::canvas && action.columnsOnly;
}

QString ShortcutsSettingsView::rowTitle(const LatShortcutAction& action, const LatSettings& settings)
{
    return rowDimmed(action, settings) ? action.title + QLatin1Char(' ') + notUsedInCanvas() : action.title;
}

qreal ShortcutsSettingsView::drawnOpacity(const QWidget* widget)
{
    if (const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(widget->graphicsEffect()))
        return effect->opacity();
    return 1;
}

void ShortcutsSettingsView::refresh()
{
    const LatSettings& s = LatSettingsStore::shared().settings();
    // A new modifier set or override table eases the whole page into its new look.
    QPixmap before;
    if (m_shown && isVisible() && (s.modKey != m_shown->modKey || s.shortcutOverrides != m_shown->shortcutOverrides))
        before = column()->grab();
    m_shown = s;
    // An override table counts while it exists, even an empty one.
    m_changedDivider->setVisible(s.shortcutOverrides.has_value());
    m_changedRow->setVisible(s.shortcutOverrides.has_value());

    for (const LatShortcutAction& action : LatShortcuts::actions()) {
        SettingsRow* row = m_rows.value(action.id);
        if (!row)
            continue;
        const bool dimmed = rowDimmed(action, s);
        row->setTitle(rowTitle(action, s));
        row->setBadge(LatShortcuts::isCustomized(action.id, s) ? tr("Changed") : QString());
        m_buttons.value(action.id)->setCombos(LatShortcuts::combos(action, s));
        dim(row, dimmed);
    }

    SettingsGroup* focus = m_groups.value(QStringLiteral("Focus"));
    focus->setFooter(focusFooter(s));
    // After the footer's own text, which names it as shown.
    focus->footerText()->setAccessibleName(ShortcutEditor::spokenText(focus->footer()));
    m_upDownRow->setBadge(s.virtualWorkspacesEnabled ? QString() : needsWorkspaces());
    settingsApplyDisabledLook(m_upDownRow, !s.virtualWorkspacesEnabled);

    dim(m_workspaces, !s.virtualWorkspacesEnabled);
    const QStringList range = workspaceRange(s.virtualWorkspaceCount);
    const QString key = s.modKey.symbol() + QLatin1Char('|') + range.join(QLatin1Char(' '));
    if (key != m_workspaceKey) {
        m_workspaceKey = key;
        m_goToCombo = new KeyCombo(s.modKey.symbol(), false, range);
        m_moveToCombo = new KeyCombo(s.modKey.symbol(), true, range);
        m_goToRow->setTrailing(m_goToCombo);
        m_moveToRow->setTrailing(m_moveToCombo);
    }
    if (!before.isNull())
        settingsCrossFade(column(), before);
}

void ShortcutsSettingsView::openEditor(const QString& id)
{
    const std::optional<LatShortcutAction> action = LatShortcuts::action(id);
    ShortcutCombosButton* button = m_buttons.value(id);
    if (!action || !button)
        return;
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    m_editing = id;
    if (m_popup && m_popup->isVisible()) {
        // Another action's editor is open: its popup takes the new editor and moves beside
        // this row. Hiding one popup and showing another would let the platform's late
        // deactivation of the first close the second.
        m_popup->replaceEditor(*action, [this] { closeEditor(); });
        m_popup->popUp(anchor);
    } else {
        closeEditor();
        m_editing = id;
        auto* popup = new ShortcutEditorPopup(
            *action, [this] { closeEditor(); }, this);
        m_popup = popup;
        connect(popup, &ShortcutEditorPopup::hidden, this, [this, popup] { popupHidden(popup); });
        popup->setOutsidePressHandler([this](const QPoint& global) { return pressOutsideEditor(global); });
        popup->popUp(anchor);
    }
    emit editingChanged();
}

void ShortcutsSettingsView::closeEditor()
{
    if (ShortcutEditorPopup* popup = m_popup.data()) {
        popup->hide(); // hidden() clears `editing` and deletes it later
        if (m_popup == popup)
            popupHidden(popup);
    }
}

void ShortcutsSettingsView::popupHidden(ShortcutEditorPopup* popup)
{
    popup->deleteLater();
    if (m_popup != popup)
        return;
    m_popup = nullptr;
    m_editing.reset();
    emit editingChanged();
}

bool ShortcutsSettingsView::pressOutsideEditor(const QPoint& global)
{
    QWidget* window = this->window();
    // Another of the application's windows over this one there: not a press on the page.
    if (QWidget* top = QApplication::topLevelAt(global); top && top != window)
        return false;
    for (QWidget* w = window->childAt(window->mapFromGlobal(global)); w && w != this; w = w->parentWidget()) {
        auto* button = qobject_cast<ShortcutCombosButton*>(w);
        if (!button)
            continue;
        const QString id = m_buttons.key(button);
        // The open action's own combinations close its editor, as any other press does.
        if (id.isEmpty() || id == m_editing)
            return false;
        openEditor(id);
        return true;
    }
    return false;
}

void ShortcutsSettingsView::hideEvent(QHideEvent* event)
{
    // Leaving the section or closing the window: the editor (and any recording) ends here;
    // coming back shows no open editor.
    if (!event->spontaneous())
        closeEditor();
    SettingsPage::hideEvent(event);
}

QWidget* latShortcutsPage() { return new ShortcutsSettingsView; }

ShortcutEditorPopup* ShortcutsSettingsView::editorPopup() const { return m_popup; }
