/*
 * Paints one line of the identifier in the muted colour and a monospace font, elided in the middle
 * to the widget's current width. Its accessible object names it with the full text. The size hint
 * asks for the whole text's width, but the Ignored width policy and zero minimum width let a
 * layout squeeze it.
 */
#include "SettingsWindow/AppRuleIdText.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

class IdTextAccessible : public QAccessibleWidget
{
public:
    explicit IdTextAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<AppRuleIdText*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

} // namespace

AppRuleIdText::AppRuleIdText(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    static const LatAccessibleRegistration registration{
        {"AppRuleIdText", latAccessible<IdTextAccessible>},
    };
    setFont(LatTheme::mono(10.5, QFont::Normal));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void AppRuleIdText::setText(const QString& text)
{
    // Equal text returns early, sparing a geometry update and a repaint.
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QString AppRuleIdText::shownText() const
{
    // The widget's current width is the budget: a text wider than that loses characters from its
    // middle, and "…" takes their place.
    return QFontMetricsF(font()).elidedText(m_text, Qt::ElideMiddle, width(), Qt::TextSingleLine);
}

QSize AppRuleIdText::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height()))};
}

void AppRuleIdText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(LatTheme::muted.resolve());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}
