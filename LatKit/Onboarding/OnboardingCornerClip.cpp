#include "Onboarding/OnboardingCornerClip.h"

#include "Core/Design/LatTheme.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

class CornerClip : public QObject
{
public:
    CornerClip(QWidget* content, qreal radius) : QObject(content), m_content(content), m_radius(radius)
    {
        content->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_content && event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    void apply()
    {
        if (m_content->size().isEmpty())
            return;
        m_content->setMask(insidePixels(LatTheme::continuousRect(QRectF(m_content->rect()), m_radius).toFillPolygon(),
                                        m_content->size()));
    }

    // The whole pixels that lie inside the outline. A mask is made of whole pixels (at 2× each is
    // four device pixels), and one that reached over the outline would show the content's fill
    // outside the panel's smooth corner; pixels that the outline only crosses show the panel.
    static QRegion insidePixels(const QPolygonF& outline, QSize size)
    {
        // Where a horizontal line at `y` enters and leaves the outline (it is convex).
        auto span = [&outline](qreal y) {
            qreal left = std::numeric_limits<qreal>::max(), right = std::numeric_limits<qreal>::lowest();
            for (int i = 0; i < outline.size(); ++i) {
                const QPointF a = outline[i], b = outline[(i + 1) % outline.size()];
                if ((a.y() > y) == (b.y() > y))
                    continue;
                const qreal x = a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
                left = std::min(left, x);
                right = std::max(right, x);
            }
            return std::pair{left, right};
        };
        // The outline's own top and bottom edges lie on the pixel grid: looked at just inside.
        constexpr qreal edge = 1e-3;
        QRegion region;
        auto [left, right] = span(edge);
        for (int y = 0; y < size.height(); ++y) {
            const auto [nextLeft, nextRight] = span(std::min<qreal>(y + 1, size.height() - edge));
            // A pixel is inside when its four corners are: the outline is convex.
            const int from = int(std::ceil(std::max(left, nextLeft) - edge));
            const int to = int(std::floor(std::min(right, nextRight) + edge));
            if (to > from)
                region += QRect(from, y, to - from, 1);
            left = nextLeft;
            right = nextRight;
        }
        return region;
    }

    QWidget* m_content;
    qreal m_radius;
};

} // namespace

void onboardingClipToCorners(QWidget* content, qreal radius) { new CornerClip(content, radius); }

QWidget* onboardingClippedContent(QWidget* panel, qreal radius)
{
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(panel);
    outer->addWidget(content);
    onboardingClipToCorners(content, radius);
    return content;
}
