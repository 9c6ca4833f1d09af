/*
 * Builds the Workspaces page: an intro card with the rows picture, title and body, and a group
 * with the switch, the count and its stepper, and the automatic-creation switch. The two switches
 * are bound to their store fields and the stepper writes the count through the store's update.
 * Every settingsChanged runs refresh, which pushes the stored values into the body, the count
 * text, the stepper, the picture and the block's fade; the controls never change their shown
 * values themselves. The first refresh runs at the end of construction.
 */
#include "SettingsWindow/WorkspacesPage.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatSurface.h"
#include "SettingsWindow/SettingsDivider.h"
#include "SettingsWindow/SettingsGroup.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QString WorkspacesPage::bodyText(LatSettings::ModKey modKey, qint64 count)
{
    // With count 9 the body reads "… Jump between them with " followed by the modifier's symbol
    // and " 1…9", then the ⇧ sentence.
    return tr("Each workspace is its own row of windows, stacked one above the other. Jump between them with ")
           + modKey.symbol() + QStringLiteral(" 1\u2026") + QString::number(count)
           + tr(", and add \u21E7 to take the focused window along. They live inside one macOS Space, so switching "
                "is instant.");
}

WorkspacesPage::WorkspacesPage(QWidget* parent) : SettingsPage(SettingsSection::workspaces, Scrolls::yes, parent)
{
    LatSettingsStore& store = LatSettingsStore::shared();

    // Intro card: the picture beside the title and body.
    auto* card = new QWidget;
    auto* cardLayout = new QHBoxLayout(card);
    cardLayout->setContentsMargins(12, 12, 12, 12);
    cardLayout->setSpacing(20);
    m_illustration = new WorkspaceRowsIllustration;
    cardLayout->addWidget(m_illustration, 0, Qt::AlignVCenter);
    QFont titleFont = LatTheme::sans(16, QFont::Medium);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    m_title = new LatLabel(tr("A row per task"), titleFont, LatTheme::ink);
    m_body = new LatLabel({}, LatTheme::sans(12.5, QFont::Normal), LatTheme::muted);
    m_body->setLineSpacing(2.5);
    auto* texts = new QWidget;
    auto* textsLayout = new QVBoxLayout(texts);
    textsLayout->setContentsMargins(0, 0, 0, 0);
    textsLayout->setSpacing(8);
    textsLayout->addStretch(1);
    textsLayout->addWidget(m_title);
    textsLayout->addWidget(m_body);
    textsLayout->addStretch(1);
    cardLayout->addWidget(texts, 1);
    latCard(card, 18);
    addContent(card);

    // The group.
    auto* group = new SettingsGroup(tr("Workspaces"));
    m_enabledRow = new SettingsToggleRow(tr("Virtual workspaces"), tr("Stack several rows on each display"),
                                         QStringLiteral("square.stack.3d.up"));
    // The binding ties the switch to the enabled field of the shared store.
    m_enabledRow->bind(store.binding(&LatSettings::virtualWorkspacesEnabled));

    m_countText = new LatLabel({}, LatTheme::mono(14, QFont::Medium), LatTheme::ink);
    m_countText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_countText->setMinimumWidth(18);
    // The stepper's range is countMinimum…countMaximum, 1…9.
    m_stepper = new LatStepper(countMinimum, countMaximum);
    m_stepper->setAccessibleName(tr("Number of workspaces"));
    m_stepper->setAccessibleDescription(tr("Rows you can reach with the workspace shortcuts"));
    auto* countControls = new QWidget;
    auto* countLayout = new QHBoxLayout(countControls);
    countLayout->setContentsMargins(0, 0, 0, 0);
    countLayout->setSpacing(10);
    countLayout->addWidget(m_countText, 0, Qt::AlignVCenter);
    countLayout->addWidget(m_stepper, 0, Qt::AlignVCenter);
    m_countRow = new SettingsRow(tr("Number of workspaces"), tr("Rows you can reach with the workspace shortcuts"),
                                 QStringLiteral("number"), {}, countControls);

    m_autoCreateRow = new SettingsToggleRow(tr("Create workspaces automatically"),
                                            tr("Moving past the last workspace adds a new one"),
                                            QStringLiteral("plus.square.on.square"));
    m_autoCreateRow->bind(store.binding(&LatSettings::createWorkspacesAutomatically));

    // The count row and the automatic-creation switch share one widget so a single fade can dim
    // both while workspaces are off.
    m_block = new QWidget;
    auto* blockLayout = new QVBoxLayout(m_block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(0);
    blockLayout->addWidget(m_countRow);
    blockLayout->addWidget(new SettingsDivider);
    blockLayout->addWidget(m_autoCreateRow);
    group->addRows({m_enabledRow, m_block});
    addContent(group);

    // The stepper only requests a value; it changes on screen once the store reports the change
    // and refresh calls setValue.
    connect(m_stepper, &LatStepper::valueRequested, this, [](qint64 count) {
        LatSettingsStore::shared().update([&](LatSettings& s) { s.virtualWorkspaceCount = count; });
    });
    // The fade is made only after the block holds both rows.
    m_blockFade = new SettingsDisabledFade(m_block);
    connect(&store, &LatSettingsStore::settingsChanged, this, &WorkspacesPage::refresh);
    // Called while the page is not yet visible, so the picture and the fade start in place without
    // motion.
    refresh();
}

qreal WorkspacesPage::blockOpacity() const { return m_blockFade->opacity(); }

void WorkspacesPage::refresh()
{
    const LatSettings& s = LatSettingsStore::shared().settings();
    // Moves only while the page is on screen; a page being built starts in place.
    const bool animated = isVisible();
    const qint64 count = s.virtualWorkspaceCount;
    const bool enabled = s.virtualWorkspacesEnabled;

    m_body->setText(bodyText(s.modKey, count));
    m_countText->setText(QString::number(count));
    m_stepper->setValue(count);
    // setState is called only on a real change: on unrelated store changes, a repeated call while
    // the picture moves would stop and restart its animation from the current places.
    if (count != m_illustration->count() || enabled != m_illustration->workspacesEnabled())
        m_illustration->setState(count, enabled, animated);
    // The block is dimmed exactly while workspaces are off, fading only when the page is visible.
    m_blockFade->setDimmed(!enabled, animated);
}

QWidget* latWorkspacesPage() { return new WorkspacesPage; }
