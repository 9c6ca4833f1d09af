#include "Onboarding/OnboardingPageArea.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingMotion.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

// Over the arriving page: the background veiled over it while it fades in, and the picture of
// the leaving page sliding out.
class OnboardingPageArea::Cover : public QWidget
{
public:
    explicit Cover(OnboardingPageArea* area) : QWidget(area), m_area(area)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    QPixmap leaving;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const qreal t = m_area->m_progress;
        QColor veil = LatTheme::bg.resolve();
        veil.setAlphaF(float(1 - t));
        p.fillRect(rect(), veil);
        if (!leaving.isNull()) {
            const qreal dx = m_area->m_slides ? -m_area->m_direction * slideDistance * t : 0;
            p.setOpacity(1 - t);
            p.drawPixmap(QPointF(m_area->pageRect().topLeft()) + QPointF(dx, 0), leaving);
        }
    }

private:
    OnboardingPageArea* m_area;
};

OnboardingPageArea::OnboardingPageArea(QWidget* parent)
    : QWidget(parent), m_cover(new Cover(this)), m_animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(leastSize);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        placePage();
        m_cover->update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_progress = 1;
        m_cover->leaving = QPixmap();
        m_cover->hide();
        placePage();
    });
}

bool OnboardingPageArea::isSliding() const { return m_animation->state() == QAbstractAnimation::Running; }

void OnboardingPageArea::setPage(QWidget* page, bool forward, bool animated, const std::function<void()>& arrived)
{
    m_animation->stop();
    QPixmap leaving;
    if (m_page && animated && isVisible())
        leaving = m_page->grab();
    QPointer<QWidget> old = m_page;
    m_page = page;
    page->setParent(this);
    m_direction = forward ? 1 : -1;
    m_slides = !OnboardingMotion::reduceMotion();
    m_progress = animated ? 0 : 1;
    placePage();
    page->show();
    if (arrived)
        arrived();
    // Whatever the old page still held (a focus the caller didn't move) goes quietly: hidden
    // first, Qt would hand the focus along the chain and a screen reader would hear it.
    if (old && old->isAncestorOf(window()->focusWidget()))
        window()->focusWidget()->clearFocus();
    delete old;
    if (!animated) {
        m_cover->hide();
        return;
    }
    m_cover->leaving = leaving;
    m_cover->setGeometry(rect());
    m_cover->raise();
    m_cover->show();
    (m_slides ? OnboardingMotion::pageSlide() : OnboardingMotion::reducedPageFade()).applyTo(*m_animation);
    m_animation->start();
}

void OnboardingPageArea::placePage()
{
    if (!m_page)
        return;
    const qreal dx = m_slides ? m_direction * slideDistance * (1 - m_progress) : 0;
    m_page->setGeometry(pageRect().translated(int(std::lround(dx)), 0));
}

QRect OnboardingPageArea::pageRect() const
{
    QRect page = rect().marginsRemoved(padding);
    // Narrower than the window it was made for (a small screen): the sides give up their
    // padding, never the page its width.
    if (page.width() < pageSize.width())
        page = QRect((width() - pageSize.width()) / 2, page.top(), pageSize.width(), page.height());
    return page;
}

void OnboardingPageArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePage();
    m_cover->setGeometry(rect());
}
