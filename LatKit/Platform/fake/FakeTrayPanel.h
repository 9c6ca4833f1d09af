#pragma once

#include "Platform/TrayPanel.h"

#include <QPointer>
#include <QWindow>

// A panel whose colours a test sets; it keeps the window it was given and counts how often it
// was asked to look again.
class FakeTrayPanel final : public LatTrayPanel
{
public:
    LatTrayPanelColors colors() const override { return m_colors; }
    void setIconWindow(QWindow* window) override { iconWindow = window; }
    void lookAgain() override { ++lookedAgain; }

    // The tray says other colours, or the panel is seen anew.
    void setColors(const LatTrayPanelColors& colors)
    {
        m_colors = colors;
        emit changed();
    }

    QPointer<QWindow> iconWindow;
    int lookedAgain = 0;

private:
    LatTrayPanelColors m_colors;
};
