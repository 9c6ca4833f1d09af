#pragma once

#include "Kit/LatKeycap.h"

#include <QFont>
#include <QSet>
#include <QString>

// A key cap. The eight modifier and arrow glyphs are drawn in the system font 12.5 medium;
// every other label as the kit's key cap draws it (Geist Mono 12 medium), in the same box.
class LatComboKeycap : public LatKeycap
{
    Q_OBJECT
public:
    explicit LatComboKeycap(const QString& label, QWidget* parent = nullptr);

    // "⌃", "⌥", "⌘", "⇧", "←", "→", "↑", "↓".
    static const QSet<QString>& symbols();
    static QFont fontFor(const QString& label);
};
