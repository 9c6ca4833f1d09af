/*
 * Builds the last onboarding page from the shared settings store. The page holds a header whose
 * subtitle names the mod key, the recap row, the start button beside the login checkbox, and a
 * clipped panel with the strip of windows. The constructor lays these out once; refresh() then
 * writes the current settings into them, at the end of construction and on every settingsChanged
 * from the store, so edits made elsewhere show here. A loop ticker calls tick() every tickInterval
 * to move the strip's focus. The static text helpers are pure and are also used by DoneRecap.
 */
#include "Onboarding/DonePage.h"

#include "Core/Design/LatTheme.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Services/LaunchAtLogin.h"
#include "Core/Settings/LatSettings.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatPillButtonStyle.h"
#include "Kit/LatSurface.h"
#include "Onboarding/DoneRecap.h"
#include "Onboarding/OnboardingCheckbox.h"
#include "Onboarding/OnboardingCornerClip.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingRiseEffect.h"
#include "Onboarding/StripIllustration.h"

#include <QHBoxLayout>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

namespace {

using ModKey = LatSettings::ModKey;
using PaddingPreset = LatSettings::PaddingPreset;
using AnimationSpeed = LatSettings::AnimationSpeed;

// "Start tiling" in Geist 14 medium, 4 more on each side than the standard pill, at least 40
// high.
constexpr LatPillButtonStyle::Metrics startMetrics{14,    LatPillButtonStyle::standard.horizontalPadding + 4, 40,
                                                   false, LatPillButtonStyle::standard.pressedOpacity,        false};

} // namespace

QString DonePage::widthText(double w)
{
    // The bands are open at the top, so exactly 0.6 already reads as two thirds and exactly 0.9 as
    // "Full"; 0.66 gives two thirds and 1.0 gives "Full".
    if (w < 0.6)
        return QStringLiteral("\u00BD");
    if (w < 0.9)
        return QStringLiteral("\u2154");
    return QStringLiteral("Full");
}

QString DonePage::gapsText(PaddingPreset padding)
{
    switch (padding) {
    case PaddingPreset::none: return QStringLiteral("None");
    case PaddingPreset::comfy: return QStringLiteral("Comfy");
    case PaddingPreset::spacious: return QStringLiteral("Spacious");
    }
    // Reached only for a value outside the three enumerators; the recap cell then shows an empty
    // string.
    return {};
}

QString DonePage::swipeText(bool swipeEnabled, qint64 swipeFingers)
{
    // The count is printed as given: on with 3 gives "3 fingers", and off gives "Off" whatever the
    // count.
    return swipeEnabled ? QString::number(swipeFingers) + QStringLiteral(" fingers") : QStringLiteral("Off");
}

QString DonePage::keysText(ModKey modKey) { return modKey.symbol(); }

QString DonePage::subtitle(ModKey modKey)
{
    const QString symbol = modKey.symbol();
    // The mod key symbol goes before each of the two arrow characters, so it appears twice in the
    // sentence.
    return QStringLiteral("Press ") + symbol + QStringLiteral("\u2190 and ") + symbol
           + QStringLiteral("\u2192 to move along the row. Settings live in the menu bar.");
}

qreal DonePage::stripPadding(PaddingPreset padding)
{
    switch (padding) {
    case PaddingPreset::none: return 2;
    case PaddingPreset::comfy: return 6;
    case PaddingPreset::spacious: return 11;
    }
    // An unknown preset falls back to 6, the comfy gap, where gapsText gives an empty string.
    return 6;
}

const LatMotion& DonePage::stripAnimation(AnimationSpeed speed)
{
    switch (speed) {
    // Off still maps to the theme spring, so this strip keeps moving even when the user turned
    // animation off.
    case AnimationSpeed::off: return LatTheme::spring();
    case AnimationSpeed::smooth: return latSpring<600, 880>();
    case AnimationSpeed::snappy: return latSpring<280, 860>();
    }
    return LatTheme::spring();
}

void DonePage::setLaunchAtLogin(bool enabled)
{
    // The preference first: it is what the checkbox shows and what the finish applies again,
    // whether or not the login item could follow.
    LatSettingsStore::shared().update([enabled](LatSettings& s) { s.startAtLogin = enabled; });
    LaunchAtLogin::apply(enabled);
}

DonePage::DonePage(std::function<void()> onStart, QWidget* parent) : QWidget(parent), m_onStart(std::move(onStart))
{
    // The settings read here only seed the checkbox; refresh() at the end of the constructor
    // rewrites the subtitle, recap and checkbox from the store.
    const LatSettings& s = LatSettingsStore::shared().settings();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new OnboardingHeader(OnboardingPage::done, QStringLiteral("Ready when you are."), subtitle(s.modKey), 34,
                                    this);
    layout->addWidget(m_header);

    layout->addSpacing(20);
    m_recap = new DoneRecap(this);
    layout->addWidget(m_recap);

    layout->addSpacing(20);
    // The button and checkbox share one widget so that the pair rises in as a single block further
    // down.
    m_actions = new QWidget(this);
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(18);
    m_start = new LatPillButton(LatPillButtonStyle(LatPillButtonStyle::Kind::primary, startMetrics),
                                QStringLiteral("Start tiling"), m_actions);
    m_start->setSymbol(QStringLiteral("arrow.right"), 12, QFont::Medium, Qt::RightEdge, 8);
    connect(m_start, &QAbstractButton::clicked, this, [this] {
        // An empty m_onStart makes the click do nothing rather than throw.
        if (m_onStart)
            m_onStart();
    });
    actions->addWidget(m_start, 0, Qt::AlignVCenter);
    // The checkbox starts from the stored startAtLogin, and refresh() keeps it in step with later
    // store changes.
    m_login = new OnboardingCheckbox(QStringLiteral("Open Lattimo when I log in"), s.startAtLogin, m_actions);
    // The connection is to clicked, which Qt emits only for user interaction, so refresh()'s
    // setChecked never writes back into the store. The helper is static, so the lambda captures
    // nothing.
    connect(m_login, &QAbstractButton::clicked, this, [](bool checked) { setLaunchAtLogin(checked); });
    actions->addWidget(m_login, 0, Qt::AlignVCenter);
    actions->addStretch(1);
    layout->addWidget(m_actions);

    layout->addSpacing(22);
    m_stripPanel = latPanel(new QWidget(this), 18);
    m_stripPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The tiles run to the panel's edges: its rounded corners cut them.
    QWidget* content = onboardingClippedContent(m_stripPanel, 18);
    auto* panel = new QVBoxLayout(content);
    // A vertical margin of 14 and none at the sides: the tiles stay off the top and bottom but
    // reach the clipped side edges.
    panel->setContentsMargins(0, 14, 0, 14);
    StripIllustration::Params params;
    params.viewportRatio = viewportRatio;
    params.detailed = true;
    params.showsViewport = true;
    params.centersFocus = false;
    m_strip = new StripIllustration(params, content);
    m_strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_strip->setBackdrop(&LatTheme::panel);
    panel->addWidget(m_strip);
    // Stretch 1 gives the strip panel all the remaining height; the blocks above keep their
    // natural size.
    layout->addWidget(m_stripPanel, 1);

    onboardingRise(m_recap, 0.4, 12, 1);
    onboardingRise(m_actions, 0.5, 12, 1);
    onboardingRise(m_stripPanel, 0.45, 40, 0.97);

    // Any store change, even one the page doesn't show, runs the whole refresh.
    connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this, [this] { refresh(); });
    // The ticker is parented to the page and calls tick() every tickInterval.
    m_ticker = new OnboardingLoopTicker(this, tickInterval, [this] { tick(); });
    refresh();
}

void DonePage::refresh()
{
    // Every part that depends on the settings is rewritten here; m_focus is kept, so a settings
    // change doesn't send the focus back to the first window.
    const LatSettings& s = LatSettingsStore::shared().settings();
    m_header->setSubtitle(subtitle(s.modKey));
    m_recap->showSettings(s);
    m_login->setChecked(s.startAtLogin);

    StripIllustration::Params params = m_strip->params();
    // The windows are rebuilt from scratch: windowCount (6) items, all at the same engine width,
    // with id and tint equal to the index, so window 3 is {3, w, 3}.
    params.windows.clear();
    for (int i = 0; i < windowCount; ++i)
        params.windows.append(StripItem{i, LatConfigGenerator::engineColumnWidth(s.defaultColumnWidth), i});
    params.focusedIndex = m_focus;
    params.padding = stripPadding(s.padding);
    m_strip->setAnimation(&stripAnimation(s.animation));
    m_strip->setParams(params);
}

void DonePage::tick()
{
    // Under reduce motion m_focus stays put, so the strip holds still and refresh() keeps that
    // index.
    if (OnboardingMotion::reduceMotion())
        return;
    // It wraps after windowCount: with 6 windows, focus 5 goes to 0.
    m_focus = (m_focus + 1) % windowCount;
    m_strip->setFocusedIndex(m_focus);
}

// The page is created without a parent, so whoever receives it must take ownership.
QWidget* latDoneOnboardingPage(std::function<void()> onStart) { return new DonePage(std::move(onStart)); }
