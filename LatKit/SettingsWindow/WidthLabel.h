#pragma once

#include <QList>
#include <QString>

// The short labels of column widths, given as fractions of the screen.
namespace WidthLabel {
// The widths offered as choices: 0.25, 0.33, 0.5, 0.66, 0.75, 0.9, 1.0.
const QList<double>& all();
// "¼" below 0.29, "⅓" below 0.42, "½" below 0.58, "⅔" below 0.7, "¾" below 0.82, "90%" below
// 0.95, else "Full" (also for a value that is no number).
QString label(double fraction);
} // namespace WidthLabel
