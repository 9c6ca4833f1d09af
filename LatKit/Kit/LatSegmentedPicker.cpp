/*
 * Implements a segmented picker whose segments share one width, the widest label plus padding,
 * laid out left to right from x 0. The current index drives the painting: the raised thumb, ink
 * against muted text, and the separators hidden beside it. Mouse presses and arrow keys both go
 * through setCurrentIndex, which repaints, tells an active screen reader about the change and
 * emits currentIndexChanged. The accessible classes ask the picker for its count, rects, names and
 * current index each time rather than keeping their own.
 */
#include "Kit/LatSegmentedPicker.h"

#include "Kit/LatAccessibleGroup.h"
#include "Kit/LatAccessibleRadioItem.h"
#include "Kit/LatAccessibleRegistration.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatSurface.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace {
constexpr int kSegmentHeight = 24;
constexpr int kSegmentPadding = 14;
constexpr qreal kTrackRadius = 7;
constexpr qreal kThumbInset = 2;
QFont segmentFont() { return LatTheme::sans(13, QFont::Normal); }
} // namespace

namespace {

// One segment to a screen reader: a radio button named after its text, checked while chosen.
class SegmentAccessible : public LatAccessibleRadioItem
{
public:
    SegmentAccessible(LatSegmentedPicker* picker, int index) : LatAccessibleRadioItem(picker, index) {}

protected:
    int itemCount() const override { return picker()->count(); }
    QString name() const override { return picker()->spokenName(index()); }
    QRectF itemRect() const override { return picker()->segmentRect(index()); }
    bool isChosen() const override { return picker()->currentIndex() == index(); }
    void choose() override { picker()->setCurrentIndex(index()); }

private:
    LatSegmentedPicker* picker() const { return static_cast<LatSegmentedPicker*>(owner()); }
};

// The picker to a screen reader: a named group of its segments. The focus, to a screen
// reader, is on the chosen segment.
class SegmentedPickerAccessible : public LatAccessibleGroup
{
public:
    explicit SegmentedPickerAccessible(LatSegmentedPicker* picker) : LatAccessibleGroup(picker, QAccessible::Grouping)
    {}

protected:
    int itemCount() const override { return picker()->count(); }
    QRectF itemRect(int index) const override { return picker()->segmentRect(index); }
    QAccessibleInterface* makeItem(int index) const override { return new SegmentAccessible(picker(), index); }
    int focusedItem() const override { return picker()->currentIndex(); }

private:
    LatSegmentedPicker* picker() const { return static_cast<LatSegmentedPicker*>(widget()); }
};

} // namespace

LatSegmentedPicker::LatSegmentedPicker(const QStringList& segments, QWidget* parent)
    : QWidget(parent), m_segments(segments)
{
    // A function-local static, so the factory that gives each LatSegmentedPicker the group
    // interface above is registered once per process.
    static const LatAccessibleRegistration registration{
        {"LatSegmentedPicker", latAccessible<SegmentedPickerAccessible, LatSegmentedPicker>},
    };
    // Tab only, so a click chooses a segment without taking the focus.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Colours are tokens resolved while painting, so a repaint is all a light or dark switch
    // needs.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void LatSegmentedPicker::setCurrentIndex(int index)
{
    // Out-of-range and unchanged indices do nothing. This is what stops the arrow keys at either
    // end and keeps a repeated choice from emitting.
    if (index < 0 || index >= count() || index == m_current)
        return;
    const int previous = m_current;
    m_current = index;
    update();
    if (QAccessible::isActive()) {
        // The same event goes out for the old and the new segment: it says the checked flag
        // changed, and the reader then asks each segment for its state.
        QAccessible::State checked;
        checked.checked = true;
        for (const int segment : {previous, index}) {
            QAccessibleStateChangeEvent change(this, checked);
            change.setChild(segment);
            QAccessible::updateAccessibility(&change);
        }
        // Only while focused, so the reader's focus follows the newly chosen segment.
        if (hasFocus()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(index);
            QAccessible::updateAccessibility(&focus);
        }
    }
    emit currentIndexChanged(index);
}

QString LatSegmentedPicker::spokenName(int index) const
{
    // value() gives an empty string for an index past the list, so missing and empty entries both
    // fall back to the segment text.
    const QString spoken = m_spoken.value(index);
    return spoken.isEmpty() ? segmentText(index) : spoken;
}

int LatSegmentedPicker::segmentWidth() const
{
    // Asked for every segment's place and every size hint: measured once (the labels and
    // their font are fixed).
    if (m_segmentWidth >= 0)
        return m_segmentWidth;
    const QFontMetricsF fm(segmentFont());
    qreal widest = 0;
    for (const QString& s : m_segments)
        widest = std::max(widest, fm.horizontalAdvance(s));
    // Example: a widest label of 41.2 gives 42 + 28 = 70 per segment, and three segments give a
    // 210 by 24 hint.
    m_segmentWidth = int(std::ceil(widest)) + 2 * kSegmentPadding;
    return m_segmentWidth;
}

QSize LatSegmentedPicker::sizeHint() const { return {segmentWidth() * count(), kSegmentHeight}; }

QRect LatSegmentedPicker::segmentRect(int index) const
{
    const int w = segmentWidth();
    // Uses the widget's actual height rather than kSegmentHeight, so hit testing and painting
    // follow whatever height the layout gives.
    return QRect(index * w, 0, w, height());
}

void LatSegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect());
    LatSurface::fill(p, track, kTrackRadius, LatTheme::fillStrong);

    // The separators between two segments that are both unchosen.
    for (int i = 1; i < count(); ++i) {
        // The separator at i lies between segments i-1 and i, and it is left out when either of
        // them is chosen, since the thumb borders that edge.
        if (i == m_current || i - 1 == m_current)
            continue;
        const qreal x = segmentRect(i).left();
        p.fillRect(QRectF(x - 0.5, 6, 1, height() - 12), QColor(LatTheme::line));
    }

    if (m_current >= 0 && m_current < count()) {
        // Inset by kThumbInset, with the radius reduced by the same amount so the thumb's corners
        // follow the track's.
        const QRectF thumb
            = QRectF(segmentRect(m_current)).adjusted(kThumbInset, kThumbInset, -kThumbInset, -kThumbInset);
        // Raised: lighter than the track in both appearances.
        LatSurface::fill(p, thumb, kTrackRadius - kThumbInset,
                         LatAppearance::shared().isDark() ? LatTheme::chip : LatTheme::raised);
        LatSurface::strokeBorder(p, thumb, kTrackRadius - kThumbInset, LatTheme::line);
    }

    p.setFont(segmentFont());
    for (int i = 0; i < count(); ++i) {
        p.setPen(QColor(i == m_current ? LatTheme::ink : LatTheme::muted));
        p.drawText(segmentRect(i), Qt::AlignCenter, m_segments[i]);
    }
    if (hasFocus()) {
        QPen focus(QColor(palette().color(QPalette::Highlight)), LatTheme::focusRingWidth);
        p.setPen(focus);
        p.setBrush(Qt::NoBrush);
        // Inset one pixel, with the radius reduced by one, so the ring keeps to the track's
        // corners.
        p.drawPath(LatTheme::continuousRect(track.adjusted(1, 1, -1, -1), kTrackRadius - 1));
    }
}

void LatSegmentedPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    for (int i = 0; i < count(); ++i) {
        // A press that falls in no segment, as in a widget wider than its hint, chooses nothing.
        if (segmentRect(i).contains(event->position().toPoint())) {
            setCurrentIndex(i);
            return;
        }
    }
}

void LatSegmentedPicker::keyPressEvent(QKeyEvent* event)
{
    // As in a group of radio buttons: the arrows move the choice, and stop at either end.
    switch (event->key()) {
    case Qt::Key_Left:
    // From the first segment, m_current - 1 is -1, which setCurrentIndex ignores; past the last
    // segment works the same way.
    case Qt::Key_Up: setCurrentIndex(m_current - 1); break;
    case Qt::Key_Right:
    case Qt::Key_Down: setCurrentIndex(m_current + 1); break;
    default: QWidget::keyPressEvent(event);
    }
}

void LatSegmentedPicker::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // A screen reader announces the chosen segment, not only the group. The application tells
    // it that the group has the focus after this handler, so the segment follows from the
    // event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // By the time the queued call runs, the focus may have left or the reader may have
            // stopped; then nothing is sent.
            if (!hasFocus() || !QAccessible::isActive())
                return;
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(m_current);
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}
