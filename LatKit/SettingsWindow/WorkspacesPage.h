#pragma once

#include "Kit/LatStepper.h"
#include "SettingsWindow/SettingsDisabledFade.h"
#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SettingsRow.h"
#include "SettingsWindow/SettingsToggleRow.h"
#include "SettingsWindow/WorkspaceRowsIllustration.h"

#include <QString>
#include <QWidget>

class SettingsDisabledFade;

// The Workspaces page: an intro card (the rows picture beside a title and a body naming the
// workspace shortcuts with the current modifier glyphs and count) and the group "Workspaces":
// the switch, the count with its stepper and the automatic-creation switch, the last two
// dimmed and disabled while workspaces are off. Every control writes one field through the
// shared store and everything follows every change of the store; filling writes nothing. A
// count stored outside 1…9 is shown as stored.
class WorkspacesPage : public SettingsPage
{
    Q_OBJECT
public:
    // The range of the count's stepper.
    static constexpr qint64 countMinimum = 1;
    static constexpr qint64 countMaximum = 9;

    explicit WorkspacesPage(QWidget* parent = nullptr);

    // The card's body for a modifier and count.
    static QString bodyText(LatSettings::ModKey modKey, qint64 count);

    WorkspaceRowsIllustration* illustration() const { return m_illustration; }
    LatLabel* cardTitle() const { return m_title; }
    LatLabel* cardBody() const { return m_body; }
    SettingsToggleRow* enabledRow() const { return m_enabledRow; }
    SettingsRow* countRow() const { return m_countRow; }
    LatLabel* countText() const { return m_countText; }
    // The count's arrows, the upper one adding a workspace and the lower one taking one away,
    // within countMinimum…countMaximum.
    LatStepper* stepper() const { return m_stepper; }
    SettingsToggleRow* autoCreateRow() const { return m_autoCreateRow; }
    // The count row and the automatic-creation switch, which only apply while workspaces are on.
    QWidget* countBlock() const { return m_block; }
    // The block's opacity now: 0.45 while workspaces are off, 1 while they are on.
    qreal blockOpacity() const;

private:
    void refresh();

    WorkspaceRowsIllustration* m_illustration;
    LatLabel* m_title;
    LatLabel* m_body;
    SettingsToggleRow* m_enabledRow;
    SettingsRow* m_countRow;
    LatLabel* m_countText;
    LatStepper* m_stepper;
    SettingsToggleRow* m_autoCreateRow;
    QWidget* m_block;
    SettingsDisabledFade* m_blockFade;
};

QWidget* latWorkspacesPage();
