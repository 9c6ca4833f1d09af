/*
 * Builds the Layout settings page as a stack of groups: the mode picker, the preview, column
 * widths, look, the focus ring and reserved screen edges. Each control's user action writes one
 * field of the shared LatSettingsStore. settingsChanged then calls refresh(), which reads the
 * whole settings back into every control and never writes. The static helpers compare widths
 * within a tolerance, toggle entries in the preset list, and clamp stored values for display. The
 * constructor makes its connections and then calls refresh() once, so the page opens showing the
 * current settings.
 */
#include "SettingsWindow/LayoutPage.h"

#include "Core/Design/LatAppearance.h"
#include "Kit/LatLayouts.h"
#include "Kit/LatPickerBinding.h"
#include "SettingsWindow/BleedingItem.h"
#include "SettingsWindow/EdgeRow.h"
#include "SettingsWindow/HighlightColorPicker.h"
#include "SettingsWindow/LayoutModePicker.h"
#include "SettingsWindow/LayoutPreview.h"
#include "SettingsWindow/SettingsChip.h"
#include "SettingsWindow/SettingsDisabledFade.h"
#include "SettingsWindow/SettingsDivider.h"
#include "SettingsWindow/SettingsFittingRow.h"
#include "SettingsWindow/SettingsGroup.h"
#include "SettingsWindow/WidthLabel.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSlider>
#include <QWidgetItem>
#include <algorithm>
#include <cmath>

namespace {

// Widths count as equal within this tolerance. For example, 0.333 matches 1.0/3, since they differ
// by about 0.0003.
constexpr double widthTolerance = 0.005;
// The slider's range; a NaN stored width shows as the default.
constexpr int highlightWidthMinimum = 1;
constexpr int highlightWidthMaximum = 8;
constexpr int highlightWidthDefault = 3;

QString notUsedInCanvas() { return QCoreApplication::translate("LayoutPage", "Not used in Canvas"); }

// A segmented picker at a row's end, named after the row for a screen reader.
LatSegmentedPicker* segments(const QStringList& texts, const QString& name)
{
    auto* picker = new LatSegmentedPicker(texts);
    picker->setAccessibleName(name);
    return picker;
}

} // namespace

// A strict comparison: values that differ by exactly the tolerance do not match.
bool LayoutPage::matchesWidth(double value, double width) { return std::abs(value - width) < widthTolerance; }

bool LayoutPage::isPreset(const QList<double>& presets, double width)
{
    return std::any_of(presets.cbegin(), presets.cend(), [width](double p) { return matchesWidth(p, width); });
}

// Returns the preset list with the width removed if it is there, or added if it is not, then
// sorted. For example, toggling 0.333 in {0.5, 0.75} gives {0.333, 0.5, 0.75}; toggling 0.5 in
// {0.5, 0.75} gives {0.75}; toggling 0.5 in {0.5} gives nullopt.
std::optional<QList<double>> LayoutPage::toggledPresets(const QList<double>& presets, double width)
{
    QList<double> result = presets;
    if (isPreset(presets, width)) {
        // At least one width stays for the engine's cycle command to step through.
        if (presets.size() < 2)
            return std::nullopt;
        // Removes every entry within tolerance of the width, not just the first one found.
        result.removeIf([width](double p) { return matchesWidth(p, width); });
    } else {
        result.append(width);
    }
    // A strict order even for a NaN that a hand-edited file might hold: it goes last.
    std::stable_sort(result.begin(), result.end(),
                     [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; });
    return result;
}

QString LayoutPage::highlightCaption(LatSettings::ActiveHighlight style)
{
    // `none`, and any value outside the three cases, falls through to "No ring".
    switch (style) {
    case LatSettings::ActiveHighlight::border: return tr("A thin, sharp ring");
    case LatSettings::ActiveHighlight::glow: return tr("A wide, soft ring");
    case LatSettings::ActiveHighlight::none: break;
    }
    return tr("No ring");
}

// NaN shows as 3. Any other value is clamped to 1…8 and then truncated. For example, 3.9 shows as
// 3, 12 as 8 and −2 as 1.
int LayoutPage::displayedHighlightWidth(double stored)
{
    if (std::isnan(stored))
        return highlightWidthDefault;
    return int(std::trunc(std::clamp(stored, double(highlightWidthMinimum), double(highlightWidthMaximum))));
}

// Clamps a stored edge into 0…ScreenEdges::maximum, for both display and writing.
qint64 LayoutPage::displayedEdge(qint64 stored) { return std::clamp<qint64>(stored, 0, ScreenEdges::maximum); }

bool LayoutPage::canvas() const
{
    return LatSettingsStore::shared().settings().layoutMode() == LatSettings::LayoutMode::canvas;
}

// Writes nothing when toggledPresets refuses to remove the last preset.
void LayoutPage::togglePreset(double width)
{
    LatSettingsStore& store = LatSettingsStore::shared();
    if (const auto presets = toggledPresets(store.settings().presetColumnWidths, width))
        store.update([&](LatSettings& s) { s.presetColumnWidths = *presets; });
}

// The member pointer chooses the edge. The getter clamps the stored value. The setter reads all
// four edges, replaces one with the clamped value, and writes the four back together.
LatSettingsBinding<qint64> LayoutPage::edgeBinding(qint64 ScreenEdges::*edge)
{
    return {[edge] { return displayedEdge(LatSettingsStore::shared().settings().screenEdges().*edge); },
            [edge](const qint64& value) {
                LatSettingsStore::shared().update([&](LatSettings& s) {
                    ScreenEdges edges = s.screenEdges();
                    edges.*edge = displayedEdge(value);
                    s.setScreenEdges(edges); // four zeros: absent
                });
            }};
}

const QList<SettingsChip*>& LayoutPage::defaultWidthChips() const { return m_defaultWidthChips->chips(); }

const QList<SettingsChip*>& LayoutPage::presetChips() const { return m_presetChips->chips(); }

qreal LayoutPage::focusRingDetailsProgress() const { return m_details->progress(); }

LayoutPage::LayoutPage(QWidget* parent) : SettingsPage(SettingsSection::layout, Scrolls::yes, parent)
{
    LatSettingsStore& store = LatSettingsStore::shared();

    // Layout.
    auto* layoutGroup = new SettingsGroup(tr("Layout"));
    // Passes both getter and setter, so writes go through setLayoutMode rather than the field
    // directly.
    m_modePicker = new LayoutModePicker(store.binding(&LatSettings::layoutMode, &LatSettings::setLayoutMode));
    auto* pickerBox = new QWidget;
    // 12 above and below the picker, inside the group.
    latColumnLayout(pickerBox, 0)->setContentsMargins(0, 12, 0, 12);
    pickerBox->layout()->addWidget(m_modePicker);
    layoutGroup->addWidget(pickerBox);
    addContent(layoutGroup);

    // The preview draws its own dark panel.
    m_previewPanel = latLayoutPreview();
    addContent(m_previewPanel);

    // Columns.
    auto* columns = new SettingsGroup(tr("Columns"));
    auto widthBlock = [](SettingsRow* row, WidthChipStrip* chips) {
        auto* block = new QWidget;
        // The chips sit 6 closer to the row than the block's spacing of 10.
        latColumnLayout(block, 4);
        block->layout()->addWidget(row);
        block->layout()->addWidget(chips);
        return block;
    };
    m_defaultWidthRow = new SettingsRow(tr("New window width"), tr("How wide a new window is when it joins the row"),
                                        QStringLiteral("rectangle.badge.plus"));
    m_defaultWidthChips = new WidthChipStrip(m_defaultWidthRow->title());
    m_defaultWidthBlock = widthBlock(m_defaultWidthRow, m_defaultWidthChips);
    m_presetsRow
        = new SettingsRow(tr("Cycle width presets"), tr("Widths that “cycle width” steps through. Pick at least one."),
                          QStringLiteral("arrow.left.and.right"));
    // `many` lets several preset chips be selected at once; the default-width strip keeps its
    // default choice.
    m_presetChips = new WidthChipStrip(m_presetsRow->title(), WidthChipStrip::Choice::many);
    m_presetsBlock = widthBlock(m_presetsRow, m_presetChips);
    m_centerRow = new SettingsToggleRow(tr("Center the focused window"),
                                        tr("Keep the focused column in the middle of the screen"),
                                        QStringLiteral("align.horizontal.center"));
    m_centerRow->bind(store.binding(&LatSettings::autoCenter));
    columns->addRows({m_defaultWidthBlock, m_presetsBlock, m_centerRow});
    addContent(columns);

    // Look.
    auto* look = new SettingsGroup(tr("Look"));
    m_padding = segments({tr("None"), tr("Comfy"), tr("Spacious")}, tr("Space between windows"));
    auto* paddingRow
        = new SettingsFittingRow(tr("Space between windows"), tr("Also sets the margin at the screen edges."),
                                 QStringLiteral("square.dashed"), m_padding);
    m_animation = segments({tr("Off"), tr("Smooth"), tr("Snappy")}, tr("Animation"));
    auto* animationRow
        = new SettingsFittingRow(tr("Animation"), tr("How the row slides"), QStringLiteral("wind"), m_animation);
    m_dimRow = new SettingsToggleRow(tr("Dim inactive windows"), tr("Darken every window except the focused one"),
                                     QStringLiteral("circle.lefthalf.filled"));
    m_dimRow->bind(store.binding(&LatSettings::dimInactiveWindows));
    look->addRows({paddingRow, animationRow, m_dimRow});
    addContent(look);

    // Focus ring.
    auto* ring = new SettingsGroup(tr("Focus ring"),
                                   tr("A ring around the window that has focus, so your eye always finds it first."));
    m_style = segments({tr("Off"), tr("Outline"), tr("Halo")}, tr("Style"));
    auto* styleRow = new SettingsFittingRow(tr("Style"), {}, QStringLiteral("macwindow.badge.plus"), m_style);
    // Kept so that refresh() can change its caption to match the chosen style.
    m_styleRow = styleRow->row();
    m_colorPicker
        = new HighlightColorPicker(store.binding(&LatSettings::highlightColor, &LatSettings::setHighlightColor));
    m_colorRow = new SettingsRow(tr("Color"), {}, QStringLiteral("paintpalette"), {}, m_colorPicker);
    m_widthSlider = new QSlider(Qt::Horizontal);
    m_widthSlider->setRange(highlightWidthMinimum, highlightWidthMaximum);
    m_widthSlider->setSingleStep(1);
    // Page step 1 as well, so every key press moves exactly 1 pt.
    m_widthSlider->setPageStep(1);
    m_widthSlider->setFixedWidth(140);
    m_widthSlider->setFocusPolicy(Qt::StrongFocus);
    m_widthSlider->setAccessibleName(tr("Width"));
    // The window tints its controls with the accent; Fusion fills the groove with Highlight.
    auto tint = [this] {
        QPalette p = m_widthSlider->palette();
        p.setColor(QPalette::Highlight, LatTheme::accent);
        m_widthSlider->setPalette(p);
    };
    tint();
    connect(&LatAppearance::shared(), &LatAppearance::changed, m_widthSlider, tint);
    m_widthLabel = new LatLabel({}, LatTheme::mono(11.5, QFont::Normal), LatTheme::muted);
    m_widthLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width keeps the slider from shifting as the label changes between "1 pt" and "8 pt".
    m_widthLabel->setFixedWidth(36);
    auto* widthControls = new QWidget;
    auto* widthLine = new QHBoxLayout(widthControls);
    widthLine->setContentsMargins(0, 0, 0, 0);
    widthLine->setSpacing(10);
    widthLine->addWidget(m_widthSlider, 0, Qt::AlignVCenter);
    widthLine->addWidget(m_widthLabel, 0, Qt::AlignVCenter);
    m_widthRow = new SettingsRow(tr("Width"), tr("Thickness of the outline"), QStringLiteral("line.3.horizontal"), {},
                                 widthControls);

    // The colour and width rows with their dividers run edge to edge, like the card's own.
    auto* details = new QWidget;
    auto* detailsLayout = latColumnLayout(details, 0);
    // Pads each row by the card padding, while the dividers around them stay full width.
    auto inset = [](QWidget* row) {
        auto* box = new QWidget;
        latColumnLayout(box, 0)->setContentsMargins(SettingsGroup::cardPadding, 0, SettingsGroup::cardPadding, 0);
        box->layout()->addWidget(row);
        return box;
    };
    detailsLayout->addWidget(new SettingsDivider);
    detailsLayout->addWidget(inset(m_colorRow));
    detailsLayout->addWidget(new SettingsDivider);
    detailsLayout->addWidget(inset(m_widthRow));
    m_details = new SettingsRevealSlot(details);
    ring->addWidget(styleRow);
    // Adding through a layout item leaves the widget's parent alone, so the slot is given the card
    // as parent first.
    m_details->setParent(ring->card());
    static_cast<QBoxLayout*>(ring->card()->layout())->addItem(new BleedingItem(m_details, SettingsGroup::cardPadding));
    addContent(ring);

    // Reserved space.
    auto* reserved = new SettingsGroup(
        tr("Reserved space"),
        tr("Leave room along any side of the screen, for a widget strip or a second bar. Windows stay out of it."));
    struct Edge
    {
        const char* title;
        const char* symbol;
        qint64 ScreenEdges::*field;
    };
    // Titles are only marked here; tr() translates them in the loop below.
    const Edge edges[] = {
        {QT_TR_NOOP("Top"), "arrow.up.to.line", &ScreenEdges::top},
        {QT_TR_NOOP("Bottom"), "arrow.down.to.line", &ScreenEdges::bottom},
        {QT_TR_NOOP("Left"), "arrow.left.to.line", &ScreenEdges::left},
        {QT_TR_NOOP("Right"), "arrow.right.to.line", &ScreenEdges::right},
    };
    QList<QWidget*> edgeRows;
    for (const Edge& e : edges) {
        // One row per edge, each bound to its own field through edgeBinding.
        auto* row = new EdgeRow(tr(e.title), QString::fromLatin1(e.symbol), edgeBinding(e.field));
        m_edgeRows.append(row);
        edgeRows.append(row);
    }
    reserved->addRows(edgeRows);
    addContent(reserved);

    // What the user does writes one field; refreshing below never does.
    const QList<double>& widths = WidthLabel::all();
    // Chip i of each strip is paired with widths[i].
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const double w = widths[i];
        connect(m_defaultWidthChips->chips()[i], &QAbstractButton::clicked, this,
                [w] { LatSettingsStore::shared().update([w](LatSettings& s) { s.defaultColumnWidth = w; }); });
        connect(m_presetChips->chips()[i], &QAbstractButton::clicked, this, [this, w] { togglePreset(w); });
    }
    latBindPicker(m_padding, LatSettings::PaddingPreset::allCases(), store.binding(&LatSettings::padding));
    latBindPicker(m_animation, LatSettings::AnimationSpeed::allCases(), store.binding(&LatSettings::animation));
    latBindPicker(m_style, LatSettings::ActiveHighlight::allCases(),
                  store.binding(&LatSettings::activeHighlight, &LatSettings::setActiveHighlight));
    // Writes on every value change. refresh() blocks this signal while it sets the value, so a
    // stored value shown on the slider is not written back.
    connect(m_widthSlider, &QSlider::valueChanged, this, [](int value) {
        LatSettingsStore::shared().update([value](LatSettings& s) { s.setHighlightWidth(value); });
    });

    connect(&store, &LatSettingsStore::settingsChanged, this, &LayoutPage::refresh);
    // Runs after every connection is in place, so the first state shown is the store's.
    refresh();
}

void LayoutPage::refresh()
{
    const LatSettings& s = LatSettingsStore::shared().settings();

    m_modePicker->refresh();
    // Switching the mode is not animated here: the blocks dim and the badges change at once.
    const bool isCanvas = canvas();
    // Both width blocks take the same badge and dimmed look, depending on the mode.
    for (auto [block, row] :
         {std::pair{m_defaultWidthBlock, m_defaultWidthRow}, std::pair{m_presetsBlock, m_presetsRow}}) {
        row->setBadge(isCanvas ? notUsedInCanvas() : QString());
        settingsApplyDisabledLook(block, isCanvas);
    }
    const QList<double>& widths = WidthLabel::all();
    for (qsizetype i = 0; i < widths.size(); ++i) {
        // Chips are marked within tolerance, so a stored 0.3333 still selects the one-third chip.
        m_defaultWidthChips->chips()[i]->setSelected(matchesWidth(s.defaultColumnWidth, widths[i]));
        m_presetChips->chips()[i]->setSelected(isPreset(s.presetColumnWidths, widths[i]));
    }

    const LatSettings::ActiveHighlight style = s.activeHighlight();
    m_styleRow->setCaption(highlightCaption(style));
    // The rows move only on a shown page; a page being built starts with them in place.
    showDetails(style != LatSettings::ActiveHighlight::none, isVisible());

    m_colorRow->setCaption(
        s.highlightColor() == LatSettings::HighlightColor::accent ? tr("Follows your Mac's accent color") : QString());
    m_colorPicker->refresh();
    // For example, a stored 12.0 shows as 8 on the slider and as "8 pt" on the label.
    const int width = displayedHighlightWidth(s.highlightWidth());
    {
        const QSignalBlocker blocker(m_widthSlider);
        m_widthSlider->setValue(width);
    }
    m_widthLabel->setText(QString::number(width) + QStringLiteral(" pt"));

    for (EdgeRow* row : std::as_const(m_edgeRows))
        row->refresh();
}

void LayoutPage::showDetails(bool shown, bool animated)
{
    // refresh() runs on every settings change; the early return keeps an unchanged style from
    // calling setShown again.
    if (shown == m_detailsWanted)
        return;
    m_detailsWanted = shown;
    m_details->setShown(shown, animated);
}

QWidget* latLayoutPage() { return new LayoutPage; }
