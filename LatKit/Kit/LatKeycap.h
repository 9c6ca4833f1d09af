#pragma once

#include <QWidget>

// A key cap: the label in Geist Mono 12 medium on a `chip` rounded rectangle (radius 6) with a
// `lineSoft` border, at least 24 × 22 and 7 wider than the label on each side.
class LatKeycap : public QWidget
{
    Q_OBJECT
public:
    explicit LatKeycap(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int padding = 7;
    static constexpr QSize minimumCapSize{24, 22};
    static constexpr qreal cornerRadius = 6;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
};
