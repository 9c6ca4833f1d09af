#pragma once

#include "Kit/LatViewKit.h"

// The one line under a settings page's header while the settings can't be saved: "Couldn't
// save settings: <reason>", in the danger colour. Hidden while the last save succeeded; it
// follows the store's saveError() and goes as soon as a save succeeds. The change the user
// made still holds in memory; the next change tries the save again.
class SettingsSaveNotice : public LatText
{
    Q_OBJECT
public:
    explicit SettingsSaveNotice(QWidget* parent = nullptr);

    // The line for a reason.
    static QString message(const QString& reason);

private:
    void refresh();
};
