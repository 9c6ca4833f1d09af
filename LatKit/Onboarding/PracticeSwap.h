#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// Holds one view at a time, centred. A new view fades in while rising from `rise` pixels below
// its place, the one it replaces fades out and goes; without animation they swap at once. The
// motion is the kit's spring.
class PracticeSwap : public QWidget
{
    Q_OBJECT
public:
    explicit PracticeSwap(QWidget* parent = nullptr);
    ~PracticeSwap() override;

    QWidget* content() const { return m_content; }
    // Takes `view` over.
    void setContent(QWidget* view, qreal rise, bool animated);
    // Whether a view is still coming in or going.
    bool isSwapping() const;
    // Ends every motion at once: views coming in are in place, views going are gone.
    void finish();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Motion
    {
        qreal rise = 0;
        qreal progress = 1; // 0 .. 1 of the way in; a leaving view goes back to 0
        bool leaving = false;
        QVariantAnimation* animation = nullptr;
    };

    void animate(QWidget* view, qreal to);
    void settle(QWidget* view);
    void place(QWidget* view);

    QPointer<QWidget> m_content;
    QHash<QWidget*, Motion> m_motions;
};
