#pragma once

#include <QWidget>

class QVariantAnimation;

// The 22 × 22 mark (drawn with 2 to spare on each side) at the head of a checklist row: a ring (accent when current,
// else line), an accent disc that grows in when the move is done with a white check mark on it, and a small accent dot
// while current and not done. Done changes move on a bouncy spring (response 0.4 s, damping 0.6), or at once under
// reduce motion. Drawn for its row, which speaks for it.
class PracticeStateMark : public QWidget
{
    Q_OBJECT
public:
    explicit PracticeStateMark(QWidget* parent = nullptr);

    static constexpr int side = 22;
    // Room on every side for the disc, whose spring carries it a little past full size.
    static constexpr int bleed = 2;

    void setState(bool done, bool current, bool animated);
    bool isDone() const { return m_done; }
    bool isCurrent() const { return m_current; }
    // 0 not done .. 1 done, while it moves (the spring may pass 1 on the way).
    qreal doneAmount() const { return m_amount; }
    bool isAnimating() const;

    QSize sizeHint() const override { return {side + 2 * bleed, side + 2 * bleed}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_done = false;
    bool m_current = false;
    qreal m_amount = 0;
    QVariantAnimation* m_animation;
};
