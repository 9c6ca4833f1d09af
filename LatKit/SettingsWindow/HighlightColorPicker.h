#pragma once

#include "Core/Settings/LatSettingsStore.h"
#include "SettingsWindow/HighlightSwatch.h"

#include <QList>
#include <QString>
#include <QWidget>

// The focus ring's colours as a row of seven swatches, accent first, 7 apart (between the
// selection rings). A screen reader sees a group named "Color" holding them.
class HighlightColorPicker : public QWidget
{
    Q_OBJECT
public:
    explicit HighlightColorPicker(LatSettingsBinding<LatSettings::HighlightColor> selection, QWidget* parent = nullptr);

    // The colour a swatch shows: the desktop's accent (the application palette's Highlight) for
    // accent, else the colour of the case's hex text; a hex text that doesn't read falls back
    // to the accent.
    static QColor color(LatSettings::HighlightColor color);
    // The colour of a "#RRGGBB" text; nothing when it doesn't read as one.
    static std::optional<QColor> colorFromHex(const QString& hex);
    // "Accent color", "Blue", "Purple" …: the tooltip and the name a screen reader hears.
    static QString name(LatSettings::HighlightColor color);

    static constexpr int spacing = 7;

    void refresh();
    const QList<HighlightSwatch*>& swatches() const { return m_swatches; }

private:
    LatSettingsBinding<LatSettings::HighlightColor> m_selection;
    QList<HighlightSwatch*> m_swatches;
};
