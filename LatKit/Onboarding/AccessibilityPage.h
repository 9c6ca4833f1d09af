#pragma once

#include "Onboarding/OnboardingPages.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

class LatLabel;
class LatPillButton;
class OnboardingHeader;
class OnboardingMockAppRow;
class OnboardingStatusDot;
class OnboardingWindowPanel;
class QVariantAnimation;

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
