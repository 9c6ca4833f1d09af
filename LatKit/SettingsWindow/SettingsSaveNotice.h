#pragma once

#include "Kit/LatLabel.h"

// The one line under a settings page's header while the settings can't be saved: "Couldn't
// save settings: <reason>", in the danger colour. Hidden while the last save succeeded; it
// follows the store's saveError() and goes as soon as a save succeeds. The change the user
// made still holds in memory; the next change tries the save again.
//
// To a screen reader a static text named by the line, the header's one child while it shows.
// The line is said (latAccessibleAnnounce) when it appears on a shown page or its reason
// changes there: the user's focus is on the control whose change failed, not here. A page made
// while the error stands shows it without saying it again.
class SettingsSaveNotice : public LatLabel
{
    Q_OBJECT
public:
    explicit SettingsSaveNotice(QWidget* parent = nullptr);

    // The line for a reason.
    static QString message(const QString& reason);

private:
    void refresh(bool announce);
};
