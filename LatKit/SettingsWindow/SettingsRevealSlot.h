#pragma once

#include <QWidget>

class QResizeEvent;
class QVariantAnimation;

// A slot that opens and closes around one content widget by growing and shrinking its height
// (LatTheme::ease; at once under reduce motion) while the content fades; what lies below it
// moves with the slot's height. With Reveal::uncover the content keeps its place at the top
// and the slot shows as much of it as it has room for; with Reveal::slideDown the content's
// bottom follows the slot's, so it comes down from above. `bottomPadding` is room kept below
// the content when open. At rest the content draws directly and, closed, the slot is hidden
// and takes no room.
class SettingsRevealSlot : public QWidget
{
    Q_OBJECT
public:
    enum class Reveal { uncover, slideDown };

    explicit SettingsRevealSlot(QWidget* content, Reveal reveal = Reveal::uncover, int bottomPadding = 0,
                                QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // 0 closed, 1 open; in between while it moves.
    qreal progress() const { return m_progress; }
    void setShown(bool shown, bool animated);
    // Lands wherever a running animation would have ended.
    void finish();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentHeight(int width) const;
    int fullHeight(int width) const { return contentHeight(width) + m_bottomPadding; }
    void setProgress(qreal progress);
    void settle();
    void place();

    QWidget* m_content;
    Reveal m_reveal;
    int m_bottomPadding;
    QVariantAnimation* m_animation;
    qreal m_progress = 0;
};
