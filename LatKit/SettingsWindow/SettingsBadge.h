#pragma once

#include <QWidget>

// The small tag beside a row title: the text in Geist 10 medium, `muted`, 5 in from each side,
// 16 high, on `chip` in a continuous rounded rectangle of radius 4.
class SettingsBadge : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsBadge(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    static constexpr int horizontalPadding = 5;
    static constexpr int height = 16;
    static constexpr qreal cornerRadius = 4;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
