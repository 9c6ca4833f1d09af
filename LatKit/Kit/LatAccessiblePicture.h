#pragma once

#include "Kit/LatAccessibleLeaf.h"

#include <QWidget>

// A picture that tells a screen reader nothing of its own (a mark, an illustration, an icon or
// a dot beside the text that says it): one element, never focusable, and left out of what a
// screen reader reads. `HiddenUnlessNamed` is for a picture its user may name when it does say
// something (a status dot standing alone): named, it is read as a picture of that name.
class LatAccessiblePicture : public LatAccessibleLeaf
{
public:
    enum Visibility { Hidden, HiddenUnlessNamed };

    explicit LatAccessiblePicture(QWidget* widget, Visibility visibility = Hidden,
                                  QAccessible::Role role = QAccessible::Graphic)
        : LatAccessibleLeaf(widget, role), m_visibility(visibility)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State s = LatAccessibleLeaf::state();
        s.focusable = false;
        if (m_visibility == Hidden || widget()->accessibleName().isEmpty())
            s.invisible = true;
        return s;
    }

private:
    Visibility m_visibility;
};

// The maker for a picture class (see LatAccessiblePicture).
template <LatAccessiblePicture::Visibility visibility = LatAccessiblePicture::Hidden,
          QAccessible::Role role = QAccessible::Graphic>
QAccessibleInterface* latAccessiblePicture(QWidget* widget)
{
    return new LatAccessiblePicture(widget, visibility, role);
}
