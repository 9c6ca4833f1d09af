#pragma once

#include "Core/Design/LatTheme.h"

#include <QString>
#include <QWidget>

// A short note under a row's label: Geist 10 medium on one line, in a colour token that the
// page may change with the text. A screen reader reads it in words ("Control Option
// recommended").
class StyleRowNote : public QWidget
{
    Q_OBJECT
public:
    StyleRowNote(const QString& text, const LatColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    LatColor color() const { return m_color; }
    void setNote(const QString& text, const LatColor& color);

    static QFont noteFont();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    LatColor m_color;
};
