#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QVariantAnimation;

// The page area: the page in its padding, and the slide from one page to the next. The page
// that leaves is kept as a picture while it slides out, so its timers stop at once.
class OnboardingPageArea : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingPageArea(QWidget* parent = nullptr);

    QWidget* page() const { return m_page; }
    // Puts `page` in place of the one shown; `forward` says the side it comes from. Under
    // reduce motion the pages cross-fade; with `animated` false it simply replaces.
    // `arrived` runs once the new page is in place and before the old one goes, so the focus
    // can move from the old page straight into the new one.
    void setPage(QWidget* page, bool forward, bool animated, const std::function<void()>& arrived = {});
    bool isSliding() const;

    static constexpr QMargins padding{40, 6, 40, 18};
    static constexpr qreal slideDistance = 24;
    // The room a page is made for, and the least room the area takes (its sides' padding may
    // shrink); a window that can't give it that scrolls the area.
    static constexpr QSize pageSize{640, 393};
    static constexpr QSize leastSize{pageSize.width() + 2 * 12, pageSize.height() + padding.top() + padding.bottom()};
    // Where the page sits when it isn't sliding.
    QRect pageRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Cover;
    void placePage();

    QPointer<QWidget> m_page;
    Cover* m_cover;
    QVariantAnimation* m_animation;
    qreal m_progress = 1;
    qreal m_direction = 1;
    bool m_slides = true;
};
