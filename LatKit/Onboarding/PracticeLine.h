#pragma once

#include "Core/Design/LatTheme.h"

#include <QWidget>

// One line of text in one font and token colour, cut with "…" when it is given less width than
// it needs. To a screen reader a StaticText with the whole text.
class PracticeLine : public QWidget
{
    Q_OBJECT
public:
    PracticeLine(const QString& text, const QFont& font, const LatColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    LatColor color() const { return m_color; }
    void setColor(const LatColor& color);
    void setUnderlined(bool underlined);
    // Whether the whole text fits the width it has.
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    LatColor m_color;
};
