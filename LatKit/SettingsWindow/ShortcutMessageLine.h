#pragma once

#include "Kit/LatLabel.h"

#include <QString>
#include <QWidget>

class LatSymbolView;

// One line of the editor: a symbol in `color` beside a text in Geist 11.5 `ink` that wraps,
// top-aligned, 8 apart. A screen reader reads it as one static text, its text with the key
// glyphs in words.
class ShortcutMessageLine : public QWidget
{
    Q_OBJECT
public:
    ShortcutMessageLine(const QString& text, const QString& symbol, const LatColor& color, QWidget* parent = nullptr);

    QString text() const;
    QString symbol() const;
    void setMessage(const QString& text, const QString& symbol, const LatColor& color);

private:
    LatSymbolView* m_symbol;
    LatLabel* m_text;
};
