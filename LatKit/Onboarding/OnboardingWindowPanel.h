#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class OnboardingTrafficLights;

// A mock window on the dark panel (latPanel, radius 18), its content cut to the panel's
// rounded corners: a title bar 34 high (14 inside on each side) with active traffic lights at
// the left, `trailing` at the right (Geist Mono 10 medium, tracked 0.6, `panelMuted`) and the
// title centred (Geist 11.5 medium, `panelMuted`); a `panelLine` rule; then `content`, which
// it takes over and stretches into the rest. To a screen reader a Grouping named by the title.
class OnboardingWindowPanel : public QWidget
{
    Q_OBJECT
public:
    OnboardingWindowPanel(const QString& title, const std::optional<QString>& trailing, QWidget* content,
                          QWidget* parent = nullptr);

    QString title() const { return m_title; }
    std::optional<QString> trailing() const { return m_trailing; }
    QWidget* content() const { return m_content; }
    OnboardingTrafficLights* lights() const { return m_lights; }

    static constexpr qreal cornerRadius = 18;
    static constexpr int titleBarHeight = 34;
    static constexpr int titleBarPadding = 14;
    static QFont titleFont();
    static QFont trailingFont();

    // In the panel's coordinates.
    QRectF titleRect() const;
    QRectF trailingRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class OnboardingWindowTitleBar;
    void clipContent();

    QString m_title;
    std::optional<QString> m_trailing;
    QWidget* m_titleBar;
    OnboardingTrafficLights* m_lights;
    QWidget* m_content;
};
