#pragma once

#include <QAbstractButton>
#include <QUrl>
#include <QWidget>

// "Made by …" with a small arrow, underlined, no button chrome: it opens the maker's page. The
// underline is `ink` while the pointer is over the link and `line` otherwise; the tool tip is
// the address. Tab reaches it, Space and Return open it; a screen reader meets a link.
class LatMakerLink : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LatMakerLink(QWidget* parent = nullptr);

    static constexpr int spacing = 4;
    static constexpr qreal textSize = 12;
    static constexpr qreal symbolSize = 9;

    QUrl url() const;
    // The pointer is over the link; false again whenever the link is hidden.
    bool isHovering() const { return m_hovering; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setHovering(bool hovering);

    bool m_hovering = false;
};
