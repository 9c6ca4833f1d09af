#include "Onboarding/StylePage.h"

#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettings.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatHairline.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Onboarding/HowItWorksDemo.h"
#include "Onboarding/OnboardingChipPicker.h"
#include "Onboarding/OnboardingCornerClip.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingPanelRule.h"
#include "Onboarding/OnboardingRiseEffect.h"
#include "Onboarding/OnboardingShortcutSheet.h"
#include "Onboarding/OnboardingSpokenText.h"
#include "Onboarding/OnboardingSwitch.h"
#include "Onboarding/StripIllustration.h"
#include "Onboarding/StyleRowNote.h"
#include "Onboarding/StyleWidthCard.h"
#include "Onboarding/StyleWidthPicker.h"

#include <QHBoxLayout>
#include <QList>
#include <QPainter>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

namespace {

using ModKey = LatSettings::ModKey;
using PaddingPreset = LatSettings::PaddingPreset;
using AnimationSpeed = LatSettings::AnimationSpeed;

// A case as its plain enumeration value: what the chip pickers carry.
template <typename Enumeration>
int raw(Enumeration value)
{
    return int(typename Enumeration::Value(value));
}

// The left column: its rows with hairlines between them (in the layout) and one more laid over
// its top edge.
class ControlsColumn : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        LatSurface::fillHairline(p, QRectF(0, 0, width(), 1), LatTheme::line);
    }
};

} // namespace

const QList<StyleWidthOption>& StylePage::widthOptions()
{
    static const QList<StyleWidthOption> options{
        {0.5, QStringLiteral("\u00BD")}, {0.66, QStringLiteral("\u2154")}, {1.0, QStringLiteral("Full")}};
    return options;
}

const QList<ModKey>& StylePage::modKeyOrder()
{
    static const QList<ModKey> order{ModKey::ctrlAlt, ModKey::alt, ModKey::cmdAlt};
    return order;
}

int StylePage::selectedWidthIndex(double defaultColumnWidth)
{
    const QList<StyleWidthOption>& options = widthOptions();
    int choice = 0;
    // Strictly nearer only: on a tie the earlier card stays.
    for (int i = 1; i < options.size(); ++i) {
        if (std::abs(options[choice].value - defaultColumnWidth) > std::abs(options[i].value - defaultColumnWidth))
            choice = i;
    }
    return choice;
}

StyleWidthOption StylePage::selectedWidth(double defaultColumnWidth)
{
    return widthOptions().at(selectedWidthIndex(defaultColumnWidth));
}

QString StylePage::shortcutKeyNote(ModKey modKey)
{
    return modKey == ModKey::ctrlAlt ? QStringLiteral("Recommended") : QStringLiteral("\u2303\u2325 recommended");
}

QString StylePage::trackpadNote(bool swipeEnabled, qint64 swipeFingers)
{
    return swipeEnabled ? QString::number(swipeFingers) + QStringLiteral("-finger swipe") : QStringLiteral("Swipe off");
}

LatColor StylePage::noteColor(const QString& note)
{
    return note == QLatin1String("Recommended") ? LatTheme::accent : LatTheme::muted;
}

qreal StylePage::previewPadding(PaddingPreset padding)
{
    switch (padding) {
    case PaddingPreset::none: return 0;
    case PaddingPreset::comfy: return 4;
    case PaddingPreset::spacious: return 9;
    }
    return 4;
}

const LatMotion* StylePage::previewAnimation(AnimationSpeed speed)
{
    switch (speed) {
    case AnimationSpeed::off: return nullptr;
    case AnimationSpeed::smooth: return &latSpring<600, 880>();
    case AnimationSpeed::snappy: return &latSpring<280, 860>();
    }
    return nullptr;
}

StylePage::StylePage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new OnboardingHeader(OnboardingPage::style, QStringLiteral("Pick your style."),
                                           QStringLiteral("You can change all of this later in Settings."), 32, this));
    layout->addSpacing(20);
    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(26);
    columns->addWidget(buildControls(), 0, Qt::AlignTop);
    columns->addWidget(buildPreview(), 1, Qt::AlignTop);
    layout->addLayout(columns);
    layout->addStretch(1);

    onboardingRise(m_controls, 0.3, 12, 1);
    onboardingRise(m_preview, 0.4, 40, 0.97);

    connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this, [this] { refresh(); });
    m_ticker = new OnboardingLoopTicker(this, tickInterval, [this] { tick(); });
    refresh();
}

QWidget* StylePage::buildControls()
{
    const LatSettings& s = LatSettingsStore::shared().settings();
    m_controls = new ControlsColumn(this);
    m_controls->setFixedWidth(columnWidth);
    auto* column = new QVBoxLayout(m_controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const auto addRow = [&](const QString& label, StyleRowNote* note, QWidget* control) {
        if (column->count() > 0)
            column->addWidget(new LatHairline(m_controls));
        auto* row = new QWidget(m_controls);
        row->setMinimumHeight(rowMinimumHeight);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 7, 0, 7);
        h->setSpacing(12);
        auto* labels = new QWidget(row);
        labels->setFixedWidth(labelWidth);
        auto* v = new QVBoxLayout(labels);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        v->addWidget(new LatLabel(label, LatTheme::sans(13, QFont::Medium), LatTheme::ink, labels));
        if (note) {
            note->setParent(labels);
            v->addWidget(note);
        }
        h->addWidget(labels, 0, Qt::AlignVCenter);
        h->addWidget(control, 1, Qt::AlignVCenter);
        column->addWidget(row);
    };

    m_widthPicker = new StyleWidthPicker(widthOptions(), selectedWidthIndex(s.defaultColumnWidth));
    connect(m_widthPicker, &StyleWidthPicker::widthChosen, this, [](double value) {
        LatSettingsStore::shared().update([value](LatSettings& settings) { settings.defaultColumnWidth = value; });
    });
    addRow(QStringLiteral("New windows"), nullptr, m_widthPicker);

    m_gaps = new OnboardingChipPicker({{int(PaddingPreset::none), QStringLiteral("None")},
                                       {int(PaddingPreset::comfy), QStringLiteral("Comfy")},
                                       {int(PaddingPreset::spacious), QStringLiteral("Spacious")}},
                                      raw(s.padding));
    m_gaps->setAccessibleName(QStringLiteral("Gaps"));
    connect(m_gaps, &OnboardingChipPicker::selectionChanged, this, [](const QVariant& value) {
        LatSettingsStore::shared().update(
            [&](LatSettings& settings) { settings.padding = PaddingPreset::Value(value.toInt()); });
    });
    addRow(QStringLiteral("Gaps"), nullptr, m_gaps);

    m_animation = new OnboardingChipPicker({{int(AnimationSpeed::off), QStringLiteral("Off")},
                                            {int(AnimationSpeed::smooth), QStringLiteral("Smooth")},
                                            {int(AnimationSpeed::snappy), QStringLiteral("Snappy")}},
                                           raw(s.animation));
    m_animation->setAccessibleName(QStringLiteral("Animation"));
    connect(m_animation, &OnboardingChipPicker::selectionChanged, this, [](const QVariant& value) {
        LatSettingsStore::shared().update(
            [&](LatSettings& settings) { settings.animation = AnimationSpeed::Value(value.toInt()); });
    });
    addRow(QStringLiteral("Animation"), nullptr, m_animation);

    QList<OnboardingChipPicker::Option> modKeys;
    for (const ModKey key : modKeyOrder())
        modKeys.append({raw(key), key.symbol(), onboardingSpokenText(key.symbol())});
    m_modKey = new OnboardingChipPicker(modKeys, raw(s.modKey));
    m_modKey->setAccessibleName(QStringLiteral("Shortcut key"));
    connect(m_modKey, &OnboardingChipPicker::selectionChanged, this, [](const QVariant& value) {
        LatSettingsStore::shared().update(
            [&](LatSettings& settings) { settings.modKey = ModKey::Value(value.toInt()); });
    });
    const QString modKeyNote = shortcutKeyNote(s.modKey);
    m_modKeyNote = new StyleRowNote(modKeyNote, noteColor(modKeyNote));
    addRow(QStringLiteral("Shortcut key"), m_modKeyNote, m_modKey);

    auto* trackpad = new QWidget;
    auto* trackpadLayout = new QHBoxLayout(trackpad);
    trackpadLayout->setContentsMargins(0, 0, 0, 0);
    trackpadLayout->addStretch(1);
    m_swipe = new OnboardingSwitch(QStringLiteral("Trackpad swipe"), s.swipeEnabled, trackpad);
    // The switch draws no text: a screen reader says the row's label, as the eye reads it, and
    // the note beside it ("3-finger swipe") as its description.
    m_swipe->setAccessibleName(QStringLiteral("Trackpad"));
    trackpadLayout->addWidget(m_swipe);
    connect(m_swipe, &QAbstractButton::clicked, this, [](bool on) {
        LatSettingsStore::shared().update([on](LatSettings& settings) { settings.swipeEnabled = on; });
    });
    const QString swipeNote = trackpadNote(s.swipeEnabled, s.swipeFingers);
    m_trackpadNote = new StyleRowNote(swipeNote, noteColor(swipeNote));
    addRow(QStringLiteral("Trackpad"), m_trackpadNote, trackpad);

    return m_controls;
}

QWidget* StylePage::buildPreview()
{
    const LatSettings& s = LatSettingsStore::shared().settings();
    m_preview = latPanel(new QWidget(this), 18);
    m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The tiles run to the panel's edges: its rounded corners cut them.
    QWidget* content = onboardingClippedContent(m_preview, 18);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    StripIllustration::Params params;
    params.viewportRatio = viewportRatio;
    params.detailed = true;
    params.showsViewport = true;
    params.centersFocus = false;
    m_strip = new StripIllustration(params, content);
    m_strip->setFixedHeight(stripHeight);
    m_strip->setBackdrop(&LatTheme::panel);
    layout->addSpacing(12);
    layout->addWidget(m_strip);
    layout->addSpacing(10);
    layout->addWidget(new OnboardingPanelRule(content));

    m_sheet = new OnboardingShortcutSheet(s.modKey, content);
    auto* sheetBox = new QVBoxLayout;
    // 14 around the sheet, but 9 below: the sheet's key caps stand on a depth of their own,
    // which makes it 7 taller than a sheet of flat caps, and the page area has no room for it.
    sheetBox->setContentsMargins(14, 14, 14, 9);
    sheetBox->addWidget(m_sheet);
    layout->addLayout(sheetBox);
    return m_preview;
}

void StylePage::refresh()
{
    const LatSettings& s = LatSettingsStore::shared().settings();
    const StyleWidthOption width = selectedWidth(s.defaultColumnWidth);
    m_widthPicker->setSelectedIndex(selectedWidthIndex(s.defaultColumnWidth));

    // Setting a picker to what it shows would cut short the slide of the user's own choice.
    const auto show = [](OnboardingChipPicker* picker, int value) {
        if (picker->selection() != QVariant(value))
            picker->setSelection(value);
    };
    show(m_gaps, raw(s.padding));
    show(m_animation, raw(s.animation));
    show(m_modKey, raw(s.modKey));
    m_swipe->setChecked(s.swipeEnabled);

    const QString modKeyNote = shortcutKeyNote(s.modKey);
    m_modKeyNote->setNote(modKeyNote, noteColor(modKeyNote));
    m_modKey->setAccessibleDescription(onboardingSpokenText(modKeyNote));
    const QString swipeNote = trackpadNote(s.swipeEnabled, s.swipeFingers);
    m_trackpadNote->setNote(swipeNote, noteColor(swipeNote));
    m_swipe->setAccessibleDescription(swipeNote);

    StripIllustration::Params params = m_strip->params();
    params.windows.clear();
    for (int i = 0; i < windowCount; ++i)
        params.windows.append(StripItem{i, width.value, i});
    params.focusedIndex = m_focus;
    params.padding = previewPadding(s.padding);
    m_strip->setAnimation(previewAnimation(s.animation));
    m_strip->setParams(params);

    if (m_sheet->modKey() != s.modKey)
        m_sheet->setModKey(s.modKey);
}

void StylePage::tick()
{
    if (OnboardingMotion::reduceMotion())
        return;
    std::tie(m_focus, m_direction) = HowItWorksDemo::bounce(m_focus, m_direction, windowCount);
    m_strip->setFocusedIndex(m_focus);
}

QWidget* latStyleOnboardingPage() { return new StylePage; }
