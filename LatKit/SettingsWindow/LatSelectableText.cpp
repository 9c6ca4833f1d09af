#include "SettingsWindow/LatSelectableText.h"

#include "Core/Design/LatAppearance.h"

LatSelectableText::LatSelectableText(const QString& text, const QFont& font, const LatColor& color, QWidget* parent)
    : QLabel(parent), m_color(color)
{
    // Outside texts (a maker's name, an attribution) are never read as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    // The policy first: setting one replaces the height-for-width flag that word wrap sets.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // QLabel leaves a selectable text to the mouse; Tab reaches it here so that the keyboard
    // can select and copy it too.
    setFocusPolicy(Qt::StrongFocus);
    applyColor();
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, &LatSelectableText::applyColor);
}

void LatSelectableText::applyColor()
{
    QPalette p = palette();
    const QColor c = m_color.resolve();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, c);
    setPalette(p);
    update();
}
