#pragma once

#include "Kit/LatWindowRouter.h"
#include "Onboarding/OnboardingView.h"

#include <QPointer>
#include <QWidget>

// The window "lat-onboarding": "Welcome to Lattimo", exactly 720 × 520, without maximising,
// centred on the screen; on a screen without that room, as large as the screen allows (the page
// scrolls). Each opening starts a fresh view on the first page; closing discards
// it (an engine that the practice page started keeps running).
class OnboardingWindow : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingWindow(QWidget* parent = nullptr);

    // Null while the window is closed.
    OnboardingView* view() const { return m_view; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointer<OnboardingView> m_view;
};

LatWindowFactory latOnboardingWindow();
