#pragma once

#include "Core/Design/LatTheme.h"

#include <QLabel>
#include <QWidget>

// A read-only text in one font and token colour that the user can select and copy with the
// mouse and the keyboard (Tab reaches it). It wraps onto as many lines as it needs. The text is
// shown as written, never as rich text.
class LatSelectableText : public QLabel
{
    Q_OBJECT
public:
    LatSelectableText(const QString& text, const QFont& font, const LatColor& color, QWidget* parent = nullptr);

private:
    void applyColor();

    LatColor m_color;
};
