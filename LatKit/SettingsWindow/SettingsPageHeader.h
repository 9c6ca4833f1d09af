#pragma once

#include "Core/App/LatSettingsNavigation.h"
#include "Kit/LatLabel.h"
#include "Kit/LatTitle.h"

#include <QWidget>

// The page's title (LatTitle 26, 12 above it) and subtitle (Geist 13.5, `muted`, 6 above it),
// and below them the save notice while settings can't be saved (SettingsSaveNotice).
// A screen reader meets it as one heading: the title is its name, the subtitle its
// description; the two texts inside are not read again on their own. The save notice, while
// it shows, is the heading's one child, a static text of its own.
class SettingsPageHeader : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsPageHeader(SettingsSection section, QWidget* parent = nullptr);

    SettingsSection section() const { return m_section; }
    LatTitle* titleText() const { return m_title; }
    LatLabel* subtitleText() const { return m_subtitle; }
    LatLabel* saveNotice() const { return m_saveNotice; }

private:
    SettingsSection m_section;
    LatTitle* m_title;
    LatLabel* m_subtitle;
    LatLabel* m_saveNotice;
};
