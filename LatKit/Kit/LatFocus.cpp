/*
 * Records which row and which part of a rebuilt list hold the focus, by row key and part index,
 * and puts the focus back afterwards. Place::in() must run before the old widgets go, and
 * restore() after the new rows exist. setEnabledHoldingFocus parks the focus on a holder while a
 * control is disabled.
 */
#include "Kit/LatFocus.h"

#include <QApplication>
#include <QWidget>

LatFocus::Place LatFocus::Place::in(const QList<Row>& rows)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return {};
    for (const Row& row : rows) {
        if (!row.widget || !row.widget->isAncestorOf(focus))
            continue;
        Place place;
        place.m_inList = true;
        place.m_key = row.key;
        // This is -1 when the focus is inside the row but is none of its listed parts.
        place.m_part = row.parts.indexOf(focus);
        return place;
    }
    return {};
}

void LatFocus::Place::restore(const QList<Row>& rows, QWidget* fallback) const
{
    if (!m_inList)
        return;
    for (const Row& row : rows) {
        if (row.key != m_key)
            continue;
        QWidget* target = m_part >= 0 && m_part < row.parts.size() ? row.parts[m_part] : nullptr;
        if (!target)
            target = row.rest;
        // When neither the same part nor rest is available, the first non-null part takes the
        // focus.
        for (qsizetype i = 0; !target && i < row.parts.size(); ++i)
            target = row.parts[i];
        if (target) {
            target->setFocus(Qt::OtherFocusReason);
            return;
        }
        break;
    }
    if (fallback)
        fallback->setFocus(Qt::OtherFocusReason);
}

void LatFocus::setEnabledHoldingFocus(QWidget* control, bool enabled, QWidget* holder)
{
    if (enabled == control->isEnabled())
        return;
    if (!enabled && control->hasFocus())
        holder->setFocus(Qt::OtherFocusReason);
    control->setEnabled(enabled);
    if (enabled && holder->hasFocus())
        control->setFocus(Qt::OtherFocusReason);
}
