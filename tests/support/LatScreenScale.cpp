/*
 * Records the primary screen's current high-DPI factor, sets the given one, and restores the
 * recorded factor when the object ends.
 */
#include "support/LatScreenScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <private/qhighdpiscaling_p.h>

LatScreenScale::LatScreenScale(qreal factor) : m_before(QHighDpiScaling::factor(QGuiApplication::primaryScreen()))
{
    QHighDpiScaling::setScreenFactor(QGuiApplication::primaryScreen(), factor);
}

LatScreenScale::~LatScreenScale() { QHighDpiScaling::setScreenFactor(QGuiApplication::primaryScreen(), m_before); }
