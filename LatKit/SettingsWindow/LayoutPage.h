#pragma once

#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SettingsRevealSlot.h"
#include "SettingsWindow/SettingsRow.h"
#include "SettingsWindow/SettingsToggleRow.h"
#include "SettingsWindow/WidthChipStrip.h"

#include <QList>
#include <QWidget>
#include <optional>

class EdgeRow;
class HighlightColorPicker;
class LatSegmentedPicker;
class LayoutModePicker;
class QSlider;
class SettingsChip;

// The Layout page: the layout mode, the live preview, the widths of new windows and of the
// cycle-width presets, centring, the gaps, the animation, dimming, the focus ring and the
// space reserved along the screen's edges. Every control writes one field through the shared
// store at once and follows every change of the store, wherever it was made; filling the
// controls writes nothing. Values a hand-edited file may hold out of range are shown clamped
// and stay in the file until the user changes the control.
class LayoutPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit LayoutPage(QWidget* parent = nullptr);

    // A chip of `width` stands for `value` when they differ by less than 0.005.
    static bool matchesWidth(double value, double width);
    // Whether any preset stands for `width`.
    static bool isPreset(const QList<double>& presets, double width);
    // The presets after a click on the chip of `width`: without every entry it stands for
    // when it is one (nothing when it is the only entry left), else with `width` added;
    // sorted ascending either way.
    static std::optional<QList<double>> toggledPresets(const QList<double>& presets, double width);
    // "A thin, sharp ring", "A wide, soft ring", "No ring".
    static QString highlightCaption(LatSettings::ActiveHighlight style);
    // The focus-ring width a control shows for a stored one: within 1–8, truncated to a whole
    // number; the default 3 for a value that is no number.
    static int displayedHighlightWidth(double stored);
    // An edge's inset as a control shows it: within 0–400.
    static qint64 displayedEdge(qint64 stored);

    // True while the layout mode is canvas.
    bool canvas() const;
    // Adds or removes a preset width as a click on its chip does, and writes the result.
    void togglePreset(double width);
    // One edge of the reserved space: reads it clamped, writes a value clamped to 0–400; four
    // zero edges are stored as no reserved space at all.
    LatSettingsBinding<qint64> edgeBinding(qint64 ScreenEdges::*edge);

    LayoutModePicker* modePicker() const { return m_modePicker; }
    QWidget* previewPanel() const { return m_previewPanel; }
    // The new-window-width row and its chips, dimmed together in canvas mode.
    QWidget* defaultWidthBlock() const { return m_defaultWidthBlock; }
    SettingsRow* defaultWidthRow() const { return m_defaultWidthRow; }
    const QList<SettingsChip*>& defaultWidthChips() const;
    QWidget* presetsBlock() const { return m_presetsBlock; }
    SettingsRow* presetsRow() const { return m_presetsRow; }
    const QList<SettingsChip*>& presetChips() const;
    SettingsToggleRow* centerRow() const { return m_centerRow; }
    LatSegmentedPicker* paddingPicker() const { return m_padding; }
    LatSegmentedPicker* animationPicker() const { return m_animation; }
    SettingsToggleRow* dimRow() const { return m_dimRow; }
    SettingsRow* styleRow() const { return m_styleRow; }
    LatSegmentedPicker* stylePicker() const { return m_style; }
    // The colour and width rows with their dividers, shown only while a ring style is on.
    QWidget* focusRingDetails() const { return m_details; }
    // Whether they are meant to be shown (they may still be opening or closing).
    bool focusRingDetailsWanted() const { return m_detailsWanted; }
    // 0 closed .. 1 fully open, while they move.
    qreal focusRingDetailsProgress() const;
    SettingsRow* colorRow() const { return m_colorRow; }
    HighlightColorPicker* colorPicker() const { return m_colorPicker; }
    SettingsRow* widthRow() const { return m_widthRow; }
    QSlider* widthSlider() const { return m_widthSlider; }
    LatLabel* widthLabel() const { return m_widthLabel; }
    const QList<EdgeRow*>& edgeRows() const { return m_edgeRows; }

private:
    void refresh();
    void showDetails(bool shown, bool animated);

    LayoutModePicker* m_modePicker;
    QWidget* m_previewPanel;
    QWidget* m_defaultWidthBlock;
    SettingsRow* m_defaultWidthRow;
    WidthChipStrip* m_defaultWidthChips;
    QWidget* m_presetsBlock;
    SettingsRow* m_presetsRow;
    WidthChipStrip* m_presetChips;
    SettingsToggleRow* m_centerRow;
    LatSegmentedPicker* m_padding;
    LatSegmentedPicker* m_animation;
    SettingsToggleRow* m_dimRow;
    SettingsRow* m_styleRow;
    LatSegmentedPicker* m_style;
    SettingsRevealSlot* m_details;
    bool m_detailsWanted = false;
    SettingsRow* m_colorRow;
    HighlightColorPicker* m_colorPicker;
    SettingsRow* m_widthRow;
    QSlider* m_widthSlider;
    LatLabel* m_widthLabel;
    QList<EdgeRow*> m_edgeRows;
};

QWidget* latLayoutPage();
