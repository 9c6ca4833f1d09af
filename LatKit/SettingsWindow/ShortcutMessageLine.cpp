/*
 * Builds one line of the editor from a symbol view and a wrapping label side by side. The widget's
 * accessible name stays in step with the label: the constructor and setMessage both set it from
 * spokenText of the same text, so a screen reader never reads a stale message.
 */
#include "SettingsWindow/ShortcutMessageLine.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatSymbolView.h"
#include "SettingsWindow/ShortcutEditor.h"

#include <QAccessible>
#include <QHBoxLayout>

ShortcutMessageLine::ShortcutMessageLine(const QString& text, const QString& symbol, const LatColor& color,
                                         QWidget* parent)
    : QWidget(parent)
    , m_symbol(new LatSymbolView(symbol, 11.5, QFont::Medium, color))
    , m_text(new LatLabel(text, LatTheme::sans(11.5, QFont::Normal), LatTheme::ink))
{
    // The static registers the accessible type once per process, so every line is read as one
    // static text.
    static const LatAccessibleRegistration registration{
        {"ShortcutMessageLine", latAccessibleLeaf<QAccessible::StaticText>},
    };
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_symbol, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1, Qt::AlignTop);
    setAccessibleName(ShortcutEditor::spokenText(text));
}

QString ShortcutMessageLine::text() const { return m_text->text(); }

QString ShortcutMessageLine::symbol() const { return m_symbol->name(); }

// Replaces the text, symbol and color together; the accessible name follows the new text.
void ShortcutMessageLine::setMessage(const QString& text, const QString& symbol, const LatColor& color)
{
    m_text->setText(text);
    m_symbol->setName(symbol);
    m_symbol->setColor(color);
    setAccessibleName(ShortcutEditor::spokenText(text));
    // The text's new height reaches this line's own layout only; the editor's layout keeps
    // asking the line's remembered height until the line itself says it changed.
    updateGeometry();
}
