#pragma once

#include <QtGlobal>

// Scales the primary screen as QT_SCALE_FACTOR does, for the life of the object: a window
// shown meanwhile paints at that device pixel ratio, through its widgets' own paint events
// and their pictures made for the screen (rendering into an image of another ratio doesn't).
class LatScreenScale
{
public:
    explicit LatScreenScale(qreal factor);
    ~LatScreenScale();
    LatScreenScale(const LatScreenScale&) = delete;
    LatScreenScale& operator=(const LatScreenScale&) = delete;

private:
    qreal m_before;
};
