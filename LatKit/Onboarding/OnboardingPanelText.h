#pragma once

#include "Core/Design/LatTheme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <cmath>

// Shared by the sheet's lines and its "Hold … then" line.
// A one-line text in a fixed panel colour; `elides`: it may be given less than its width and
// is then cut with "…".
class OnboardingPanelText : public QWidget
{
public:
    OnboardingPanelText(const QString& text, const QFont& font, const LatColor& color, qreal opacity, bool elides,
                        QWidget* parent = nullptr)
        : QWidget(parent), m_text(text), m_color(color), m_opacity(opacity), m_elides(elides)
    {
        setFont(font);
        setSizePolicy(elides ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QString shownText() const
    {
        return m_elides ? QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, width() + 0.5) : m_text;
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        return {int(std::ceil(fm.horizontalAdvance(m_text))), int(std::ceil(fm.height()))};
    }
    QSize minimumSizeHint() const override { return m_elides ? QSize(0, sizeHint().height()) : sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        QColor color = m_color;
        color.setAlphaF(float(color.alphaF() * m_opacity));
        p.setPen(color);
        p.drawText(QRectF(rect()).adjusted(0, 0, 1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   shownText());
    }

private:
    QString m_text;
    LatColor m_color;
    qreal m_opacity;
    bool m_elides;
};
