#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace OnboardingShortcutReference {
struct Row
{
    QString label;
    // One key cap each; never the modifiers, which the sheet shows once in its first line.
    QStringList keys;

    bool operator==(const Row&) const = default;
};
// The eleven rows, in order ("Focus" … "Workspaces"); labels are unique.
const QList<Row>& all();
} // namespace OnboardingShortcutReference
