#pragma once

#include "Core/Design/LatTheme.h"

#include <QString>
#include <QWidget>

// A symbol image as a widget, in a token colour that it resolves whenever it paints.
class LatSymbolView : public QWidget
{
    Q_OBJECT
public:
    LatSymbolView(const QString& name, qreal pointSize, QFont::Weight weight, const LatColor& color,
                  QWidget* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    void setColor(const LatColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    qreal m_pointSize;
    QFont::Weight m_weight;
    LatColor m_color;
};
