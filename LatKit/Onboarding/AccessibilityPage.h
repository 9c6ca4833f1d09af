#pragma once

#include "Core/Design/LatTheme.h"
#include "Onboarding/OnboardingPages.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

class LatPillButton;
class LatLabel;
class OnboardingHeader;
class OnboardingStatusDot;
class OnboardingWindowPanel;
class QVariantAnimation;

// One application in the mock "Privacy & Security" list: 40 high, 10 inside on each side, a
// 22 × 22 icon (the onboarding mark on a near-black tile while highlighted, else a faint white
// tile), 10 on, the name (Geist 12, medium `panelInk` while highlighted, else regular
// `panelMuted`), and at the right a 30 × 18 switch whose knob (inset 2) sits right while on. The
// whole row is drawn at 0.55 unless highlighted. Turning it on or off slides the knob and
// blends the track on LatTheme::spring(), at once under reduce motion. To a screen reader a
// StaticText named by the application, with the value "On" or "Off".
class OnboardingMockAppRow : public QWidget
{
    Q_OBJECT
public:
    OnboardingMockAppRow(const QString& name, bool isOn, bool highlighted, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    bool isOn() const { return m_on; }
    bool isHighlighted() const { return m_highlighted; }
    void setOn(bool on, bool animated);
    // 0 with the knob at the left (off) .. 1 at the right (on).
    qreal knobPosition() const { return m_knob; }
    bool isSliding() const;

    static constexpr int rowHeight = 40;
    static constexpr int padding = 10;
    static constexpr QSize iconSize{22, 22};
    static constexpr QSize switchSize{30, 18};
    static QFont nameFont(bool highlighted);

    // In the row's coordinates.
    QRectF iconRect() const;
    QRectF switchRect() const;
    QRectF knobRect() const;
    // The track's colour with the knob at `position`.
    QColor trackColor(qreal position) const;
    QColor knobColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    bool m_on;
    bool m_highlighted;
    qreal m_knob;
    QVariantAnimation* m_slide;
};

// The third onboarding page: why the permission is needed, a mock of the System Settings list
// with the application to switch on, "Grant Access" and "Open System Settings", and the state
// of the permission, looked at once a second while the page is shown.
//
// The flow's granted flag (`binding`) is set to the permission each time the page shows,
// quietly. A look that finds a new grant sets it, changes the title, the status and the mock
// switch, plays the level-change haptic and calls `onGrantedWhileVisible` 1.6 s later, as long
// as the page still exists. A look that finds the permission gone sets the flag back, and
// nothing else.
class AccessibilityOnboardingPage : public QWidget
{
    Q_OBJECT
public:
    AccessibilityOnboardingPage(OnboardingGrantBinding binding, std::function<void()> onGrantedWhileVisible,
                                QWidget* parent = nullptr);

    // The Accessibility privacy pane: scheme, pane identifier and anchor.
    static inline const QString settingsLink
        = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
    static constexpr std::chrono::milliseconds pollInterval{1000};
    static constexpr std::chrono::milliseconds grantedCallbackDelay{1600};
    static constexpr int leftColumnWidth = 330;
    static constexpr int mockHeight = 248;

    static QString titleFor(bool granted);
    static QString waitingText(bool requested);

    // What the page shows: the flag as the page last set or found it.
    bool isGranted() const { return m_granted; }
    // "Grant Access" was pressed on this page.
    bool isRequested() const { return m_requested; }

    // One look at the permission: what each tick of the poll does.
    void poll();
    const QTimer& pollTimer() const { return m_poll; }

    OnboardingHeader* header() const { return m_header; }
    QWidget* reasons() const { return m_reasons; }
    QWidget* grantedForm() const { return m_grantedForm; }
    QWidget* pendingForm() const { return m_pendingForm; }
    LatPillButton* grantButton() const { return m_grant; }
    LatPillButton* openSettingsButton() const { return m_openSettings; }
    LatLabel* statusLine() const { return m_statusLine; }
    OnboardingStatusDot* waitingDot() const { return m_waitingDot; }
    OnboardingWindowPanel* settingsMock() const { return m_mock; }
    QList<OnboardingMockAppRow*> appRows() const { return m_appRows; }
    // Whether the status block is still cross-fading from one form to the other.
    bool isFading() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeLeftColumn();
    QWidget* makeReasons();
    QWidget* makeStatus();
    OnboardingWindowPanel* makeMock();
    bool boundValue() const;
    void setBound(bool granted);
    // Shows `granted` in the title, the status block and the mock switch.
    void present(bool granted, bool animated);
    void requestAccess();
    void openSettings();

    OnboardingGrantBinding m_binding;
    std::function<void()> m_onGranted;
    bool m_granted;
    bool m_requested = false;
    QTimer m_poll;

    OnboardingHeader* m_header = nullptr;
    QWidget* m_reasons = nullptr;
    QWidget* m_grantedForm = nullptr;
    QWidget* m_pendingForm = nullptr;
    LatPillButton* m_grant = nullptr;
    LatPillButton* m_openSettings = nullptr;
    LatLabel* m_statusLine = nullptr;
    OnboardingStatusDot* m_waitingDot = nullptr;
    OnboardingWindowPanel* m_mock = nullptr;
    QList<OnboardingMockAppRow*> m_appRows;
    QVariantAnimation* m_fade = nullptr;
};
