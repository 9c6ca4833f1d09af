/*
 * Builds the Accessibility step of onboarding. It has a header, a left column of reasons with a
 * status block that switches between a granted form and a pending form, and a mock settings window
 * whose first app row mirrors the permission. The permission is read afresh when the page is shown
 * by the program and then polled on a timer while it stays visible. A change passes through
 * setBound into the binding and through present into the title, the mock row and a cross-fade
 * between the two status forms. Becoming granted during polling also plays a haptic and, after a
 * delay, calls the callback.
 */
#include "Onboarding/AccessibilityPage.h"

#include "Core/App/LatOnboarding.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatHairline.h"
#include "Kit/LatLabel.h"
#include "Kit/LatPaint.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatPillButtonStyle.h"
#include "Kit/LatSurface.h"
#include "Kit/LatSymbolView.h"
#include "Kit/LatSymbols.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingMockAppRow.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingPanel.h"
#include "Onboarding/OnboardingRiseEffect.h"
#include "Onboarding/OnboardingStatusDot.h"
#include "Onboarding/OnboardingWindowPanel.h"
#include "Platform/Accessibility.h"
#include "Platform/Haptics.h"
#include "Platform/SettingsLink.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStackedLayout>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A reason's symbol on a 26 × 26 `chip` tile with continuous corners of radius 7.
class ReasonTile : public QWidget
{
public:
    ReasonTile(const QString& symbol, QWidget* parent) : QWidget(parent)
    {
        setFixedSize(26, 26);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new LatSymbolView(symbol, 11.5, QFont::Medium, LatTheme::ink, this), 0, Qt::AlignCenter);
        // The tile paints its fill in paintEvent, so it is registered for a repaint when the
        // appearance changes.
        latRepaintOnAppearanceChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        LatSurface::fill(p, QRectF(rect()), 7, LatTheme::chip);
    }
};

// The reasons stacked, with a hairline laid over the top and the bottom edge: they take no
// room of their own.
class ReasonList : public QWidget
{
public:
    explicit ReasonList(QWidget* parent)
        : QWidget(parent), m_top(new LatHairline(this)), m_bottom(new LatHairline(this))
    {}

protected:
    // The hairlines are outside the layout, so each resize sets them on the first and last pixel
    // rows by hand. They are raised so they stay above the rows the layout places underneath.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_top->setGeometry(0, 0, width(), 1);
        m_bottom->setGeometry(0, height() - 1, width(), 1);
        m_top->raise();
        m_bottom->raise();
    }

private:
    LatHairline* m_top;
    LatHairline* m_bottom;
};

// The mock's app list: `OnboardingPanel::raised` in a rounded rectangle of radius 10, with a
// `panelLine` border inside it.
class MockAppList : public QWidget
{
public:
    explicit MockAppList(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        LatSurface::fill(p, QRectF(rect()), 10, OnboardingPanel::raised);
        LatSurface::strokeBorder(p, QRectF(rect()), 10, LatTheme::panelLine);
    }
};

// A 1-high `panelLine` rule starting 40 in.
class MockSeparator : public QWidget
{
public:
    explicit MockSeparator(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        LatSurface::fillHairline(p, QRectF(40, 0, width() - 40, 1), LatTheme::panelLine);
    }
};

} // namespace

// The page is created without a parent; the caller receives it and must give it one or delete it.
QWidget* latAccessibilityOnboardingPage(OnboardingGrantBinding granted, std::function<void()> onGrantedWhileVisible)
{
    return new AccessibilityOnboardingPage(std::move(granted), std::move(onGrantedWhileVisible));
}

// Only these two titles exist, and present chooses between them.
QString AccessibilityOnboardingPage::titleFor(bool granted)
{
    return granted ? QStringLiteral("You're good to go.") : QStringLiteral("Let Lattimo arrange your windows.");
}

// The longer text replaces the plain waiting line once Grant Access has been pressed;
// requestAccess makes that switch only once.
QString AccessibilityOnboardingPage::waitingText(bool requested)
{
    return requested ? QStringLiteral("Turn on Lattimo in the list. If it's already there, switch it off and on again.")
                     : QStringLiteral("Waiting for permission\u2026");
}

AccessibilityOnboardingPage::AccessibilityOnboardingPage(OnboardingGrantBinding binding,
                                                         std::function<void()> onGrantedWhileVisible, QWidget* parent)
    : QWidget(parent), m_binding(std::move(binding)), m_onGranted(std::move(onGrantedWhileVisible)), m_granted(false)
{
    // boundValue falls back to m_granted when the binding has no getter. The false from the
    // initialiser is therefore the starting state in that case.
    m_granted = boundValue();
    // Precise: a coarse timer may run up to 5 % early or late, and the look is once a second.
    m_poll.setTimerType(Qt::PreciseTimer);
    m_poll.setInterval(pollInterval);
    // pollInterval comes from the class; each tick compares the live permission with the bound one
    // in poll.
    connect(&m_poll, &QTimer::timeout, this, [this] {
        // An ancestor hidden before its hide reached this page still ends the looks.
        if (!isVisible()) {
            m_poll.stop();
            return;
        }
        poll();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new OnboardingHeader(
        OnboardingPage::accessibility, titleFor(m_granted),
        QStringLiteral("macOS only lets apps move and resize other apps' windows with Accessibility access. Lattimo "
                       "uses it to arrange your windows in a row, and nothing else."),
        30, this);
    layout->addWidget(m_header);
    layout->addSpacing(22);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(28);
    // The left column has a fixed width and the mock gets stretch 1, so the mock takes whatever
    // width remains in the row.
    row->addWidget(makeLeftColumn(), 0, Qt::AlignTop);
    m_mock = makeMock();
    row->addWidget(m_mock, 1, Qt::AlignTop);
    layout->addLayout(row);
    layout->addStretch(1);

    // The first presentation is never animated, so the page starts on the form that matches the
    // bound state.
    present(m_granted, false);
}

QWidget* AccessibilityOnboardingPage::makeLeftColumn()
{
    auto* column = new QWidget(this);
    column->setFixedWidth(leftColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Kept in m_reasons for use elsewhere in the class; only the list is built here.
    m_reasons = makeReasons();
    layout->addWidget(m_reasons);
    layout->addSpacing(16);
    layout->addWidget(makeStatus());
    layout->addStretch(1);
    onboardingRise(column, 0.3, 12, 1);
    return column;
}

QWidget* AccessibilityOnboardingPage::makeReasons()
{
    struct Reason
    {
        const char* symbol;
        const char* text;
    };
    // Three rows with a hairline between each pair. The outer edges get ReasonList's overlaid
    // hairlines instead.
    static const Reason reasons[] = {
        {"rectangle.split.3x1", "Moves and resizes windows in the row"},
        {"eye.slash", "Never reads what's inside your windows"},
        {"lock", "Nothing leaves your Mac"},
    };
    auto* list = new ReasonList(this);
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bool first = true;
    for (const Reason& reason : reasons) {
        if (!first)
            layout->addWidget(new LatHairline(list));
        first = false;
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(12);
        // Symbol names are taken as Latin-1 and the reason texts as UTF-8.
        row->addWidget(new ReasonTile(QString::fromLatin1(reason.symbol), list), 0, Qt::AlignVCenter);
        row->addWidget(
            new LatLabel(QString::fromUtf8(reason.text), LatTheme::sans(13, QFont::Normal), LatTheme::ink, list), 1,
            Qt::AlignVCenter);
        layout->addLayout(row);
    }
    return list;
}

QWidget* AccessibilityOnboardingPage::makeStatus()
{
    auto* block = new QWidget(this);
    auto* stack = new QStackedLayout(block);
    // StackAll keeps both forms laid out over the same area, and any shown form stays visible.
    // This lets the fade show both at once; present alone decides which form is shown.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);

    // Granted: the green dot and its line.
    m_grantedForm = new QWidget(block);
    {
        auto* outer = new QVBoxLayout(m_grantedForm);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new OnboardingStatusDot(LatTheme::success, false, 7, m_grantedForm), 0, Qt::AlignVCenter);
        row->addWidget(new LatLabel(QStringLiteral("Accessibility access granted"), LatTheme::sans(13, QFont::Medium),
                                    LatTheme::ink, m_grantedForm),
                       0, Qt::AlignVCenter);
        row->addStretch(1);
        outer->addLayout(row);
        outer->addStretch(1);
    }

    // Not granted: the two buttons, then the waiting line.
    m_pendingForm = new QWidget(block);
    {
        auto* outer = new QVBoxLayout(m_pendingForm);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(14);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        m_grant = new LatPillButton(LatPillButtonStyle::latPrimary, QStringLiteral("Grant Access"), m_pendingForm);
        m_grant->setSymbol(QStringLiteral("arrow.up.right"), 10.5, QFont::Medium, Qt::RightEdge, 7);
        m_openSettings = new LatPillButton(LatPillButtonStyle::latSecondary, QStringLiteral("Open System Settings"),
                                           m_pendingForm);
        for (LatPillButton* button : {m_grant, m_openSettings}) {
            button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            buttons->addWidget(button, 0, Qt::AlignVCenter);
        }
        buttons->addStretch(1);
        connect(m_grant, &QAbstractButton::clicked, this, &AccessibilityOnboardingPage::requestAccess);
        connect(m_openSettings, &QAbstractButton::clicked, this, &AccessibilityOnboardingPage::openSettings);
        outer->addLayout(buttons);

        // The dot's bottom edge sits 1 below the text's first baseline.
        const QFont font = LatTheme::sans(12, QFont::Normal);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        m_waitingDot = new OnboardingStatusDot(LatTheme::warning, true, 7, m_pendingForm);
        auto* dotBox = new QVBoxLayout;
        // The top margin puts the 7-high dot's bottom edge 1 below the label's first baseline. For
        // example, an ascent of 11.2 gives lround(11.2 + 1 − 7) = 5. A result below 0 is clamped
        // to 0.
        dotBox->setContentsMargins(0, std::max(0, int(std::lround(QFontMetricsF(font).ascent() + 1 - 7))), 0, 0);
        dotBox->addWidget(m_waitingDot);
        dotBox->addStretch(1);
        line->addLayout(dotBox);
        m_statusLine = new LatLabel(waitingText(false), font, LatTheme::muted, m_pendingForm);
        line->addWidget(m_statusLine, 1);
        outer->addLayout(line);
        outer->addStretch(1);
    }

    stack->addWidget(m_grantedForm);
    stack->addWidget(m_pendingForm);

    // A single animation from 0 to 1 is reused for every fade. present reconnects its handlers
    // each time, and the spring sets its timing just before each start.
    m_fade = new QVariantAnimation(block);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    return block;
}

OnboardingWindowPanel* AccessibilityOnboardingPage::makeMock()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);

    auto* back = new QHBoxLayout;
    back->setSpacing(6);
    back->addWidget(new LatSymbolView(QStringLiteral("chevron.left"), 9, QFont::DemiBold, LatTheme::panelInk, content),
                    0, Qt::AlignVCenter);
    back->addWidget(
        new LatLabel(QStringLiteral("Accessibility"), LatTheme::sans(13, QFont::Medium), LatTheme::panelInk, content),
        0, Qt::AlignVCenter);
    back->addStretch(1);
    layout->addLayout(back);
    layout->addSpacing(6);

    layout->addWidget(new LatLabel(QStringLiteral("Allow these apps to control your computer."),
                                   LatTheme::sans(10.5, QFont::Normal), LatTheme::panelMuted, content));
    layout->addSpacing(12);

    auto* list = new MockAppList(content);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    struct App
    {
        const char* name;
        bool on;
        bool highlighted;
    };
    // Lattimo is first, so m_appRows.first() is the row present toggles. It starts in the state
    // read at construction, while the other two rows never change.
    const App apps[] = {{"Lattimo", m_granted, true}, {"Terminal", false, false}, {"Raycast", true, false}};
    for (const App& app : apps) {
        // m_appRows starts empty, so a separator goes between rows and none goes above the first.
        if (!m_appRows.isEmpty())
            rows->addWidget(new MockSeparator(list));
        auto* row = new OnboardingMockAppRow(QString::fromLatin1(app.name), app.on, app.highlighted, list);
        m_appRows.append(row);
        rows->addWidget(row);
    }
    layout->addWidget(list);
    layout->addStretch(1);

    // The content widget is handed to the panel. The panel's height is fixed at mockHeight while
    // its width follows the row layout.
    auto* panel = new OnboardingWindowPanel(QStringLiteral("Privacy & Security"), std::nullopt, content, this);
    panel->setFixedHeight(mockHeight);
    onboardingRise(panel, 0.4, 40, 0.97);
    return panel;
}

// With a getter, the binding is the source of truth; otherwise the cached m_granted is.
bool AccessibilityOnboardingPage::boundValue() const { return m_binding.get ? m_binding.get() : m_granted; }

// The cache is always updated, so boundValue reflects this call even when the binding has no
// getter.
void AccessibilityOnboardingPage::setBound(bool granted)
{
    m_granted = granted;
    if (m_binding.set)
        m_binding.set(granted);
}

bool AccessibilityOnboardingPage::isFading() const { return m_fade && m_fade->state() == QAbstractAnimation::Running; }

void AccessibilityOnboardingPage::present(bool granted, bool animated)
{
    // The title and the Lattimo row follow the new state whether or not the forms fade.
    m_header->setTitle(titleFor(granted));
    if (!m_appRows.isEmpty())
        m_appRows.first()->setOn(granted, animated);

    QWidget* in = granted ? m_grantedForm : m_pendingForm;
    QWidget* out = granted ? m_pendingForm : m_grantedForm;
    // Stopping the animation and disconnecting everything it sends to this page ensures that an
    // interrupted fade's opacity handler and settle never fire after the new ones are set up.
    m_fade->stop();
    m_fade->disconnect(this);
    // Setting a null effect deletes the widget's current one, so the effects made below live only
    // until settle runs.
    const auto settle = [in, out] {
        out->hide();
        in->setGraphicsEffect(nullptr);
        out->setGraphicsEffect(nullptr);
        in->show();
    };
    // Without animation, with reduced motion, or on a page not shown, the swap is instant.
    if (!animated || OnboardingMotion::reduceMotion() || !isVisible()) {
        settle();
        return;
    }
    // Both forms share the room while one fades out and the other in.
    auto* inEffect = new QGraphicsOpacityEffect(in);
    auto* outEffect = new QGraphicsOpacityEffect(out);
    inEffect->setOpacity(0);
    outEffect->setOpacity(1);
    in->setGraphicsEffect(inEffect);
    out->setGraphicsEffect(outEffect);
    in->show();
    connect(m_fade, &QVariantAnimation::valueChanged, this, [inEffect, outEffect](const QVariant& value) {
        // The clamp keeps both opacities within 0 to 1, whatever curve drives the value.
        const qreal t = std::clamp(value.toReal(), 0.0, 1.0);
        inEffect->setOpacity(t);
        outEffect->setOpacity(1 - t);
    });
    // At the end of the fade, settle hides the outgoing form and removes both effects.
    connect(m_fade, &QVariantAnimation::finished, this, settle);
    LatTheme::spring().applyTo(*m_fade, LatMotion::ReduceMotion::honour);
    m_fade->start();
}

void AccessibilityOnboardingPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored from the Dock or another desktop comes back with the page as it was:
    // only a real appearance reads the permission afresh.
    if (event->spontaneous())
        return;
    // Reading the permission on show, rather than relying on the last poll, lets a change made
    // while the page was away appear at once without a fade.
    const bool trusted = LatAccessibilityService::shared().isProcessTrusted();
    setBound(trusted);
    present(trusted, false);
    m_poll.start();
}

void AccessibilityOnboardingPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide leaves the timer running; the timeout handler then stops it on the first
    // tick that finds the page not visible.
    if (!event->spontaneous())
        m_poll.stop();
}

void AccessibilityOnboardingPage::poll()
{
    const bool trusted = LatAccessibilityService::shared().isProcessTrusted();
    // With no change there is no work. A revoked permission is shown with a fade but triggers no
    // haptic or callback.
    if (trusted == boundValue())
        return;
    setBound(trusted);
    present(trusted, true);
    if (!trusted)
        return;
    LatHapticService::shared().performLevelChange();
    // Leaving the page takes the call with it; the flow ignores one that comes after the user
    // has moved on.
    QTimer::singleShot(grantedCallbackDelay, this, [this] {
        if (m_onGranted)
            m_onGranted();
    });
}

void AccessibilityOnboardingPage::requestAccess()
{
    // Only the first press changes the waiting text. Every press asks for trust again and opens
    // the settings link.
    if (!m_requested) {
        m_requested = true;
        m_statusLine->setText(waitingText(true));
    }
    LatAccessibilityService::shared().requestTrust();
    openOnboardingSettingsLink(settingsLink);
}

void AccessibilityOnboardingPage::openSettings()
{
    // The link is parsed strictly and opened only when it is valid and has a scheme; otherwise the
    // button does nothing.
    const QUrl url(settingsLink, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty())
        LatSettingsLinkService::shared().open(url);
}
