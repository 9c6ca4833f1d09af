#pragma once

#include "Kit/LatHoverButton.h"
#include "Kit/LatLabel.h"
#include "Onboarding/HowItWorksPage.h"

#include <QWidget>

// One tab: the scene's title, and under it while active the caption, 27 in from the edge.
// The whole rectangle takes the click; Tab reaches it, Space or Return clicks it. To a screen
// reader a page tab named by the title, selected while active.
class HowItWorksTab : public LatHoverButton
{
    Q_OBJECT
public:
    explicit HowItWorksTab(HowItWorksPage::DemoScene scene, QWidget* parent = nullptr);

    static constexpr int verticalPadding = 12;
    static constexpr int captionGap = 6;
    static constexpr int captionIndent = 27;
    static QFont titleFont();
    static QFont captionFont();

    HowItWorksPage::DemoScene scene() const { return m_scene; }
    QString title() const { return HowItWorksPage::title(m_scene); }
    bool isActive() const { return m_active; }
    // Shows the caption (fading it in) or hides it.
    void setActive(bool active);
    LatLabel* caption() const { return m_caption; }
    void setCaption(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    int titleHeight() const;

    HowItWorksPage::DemoScene m_scene;
    bool m_active = false;
    LatLabel* m_caption;
};
