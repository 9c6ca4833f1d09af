#pragma once

#include <QScrollArea>

// Holds a window's content at the least size it works at (the content's own minimum size):
// while the window has that room the content fills the window as if nothing were around it;
// a window made smaller (a small screen, a large scale: see LatWindowRouter) scrolls the
// content instead of squeezing or cutting it. Transparent, without a frame and without a Tab
// stop of its own; its bars show only when needed, and a control that takes the focus is
// scrolled into view.
class LatFitScroll : public QScrollArea
{
    Q_OBJECT
public:
    explicit LatFitScroll(QWidget* content, QWidget* parent = nullptr);
    ~LatFitScroll() override;

    // Whether a content wider than the viewport scrolls sideways (the default) or is cut at
    // its right, where it keeps a padding for that.
    void setSideways(bool sideways);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reveal(QWidget* focus);
    // Gives the content the viewport's size, never less than its least: across its minimum
    // width, and down its least height for that width. (QScrollArea's own resizing gives a
    // content whose height depends on its width its preferred height, not its least, and
    // scrolls a form that would fit.)
    void fit();

    QMetaObject::Connection m_focusWatch;
    bool m_sideways = true;
    bool m_fitting = false;
};
