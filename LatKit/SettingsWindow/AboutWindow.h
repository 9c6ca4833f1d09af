#pragma once

#include "Kit/LatWindowRouter.h"

#include <QMargins>
#include <QSize>
#include <QWidget>

class LatAboutContent;

// The About window's view: the about content, 36 in from the sides and the top and 28 from
// the bottom, on the window background, in a fixed 500 × 400 that can't be resized (on a screen
// without that room, as large as the screen allows, the content scrolling). 500, not the 420
// the window was drawn at: the three action pills (424 wide at their natural size) stay on one
// line, which 420 less the margins (348) can't hold.
class LatAboutWindowView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize fixedSize{500, 400};
    static constexpr QMargins padding{36, 36, 36, 28};

    explicit LatAboutWindowView(QWidget* parent = nullptr);

    LatAboutContent* content() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    LatAboutContent* m_content;
};

// The About window "lat-about": "About Lattimo", a LatAboutWindowView.
LatWindowFactory latAboutWindow();
