#include "Onboarding/OnboardingWindow.h"

#include "Core/App/LatApp.h"
#include "Core/App/LatOnboarding.h"
#include "Core/App/LatWindowId.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatAccessibleWindow.h"
#include "Kit/LatSurface.h"
#include "Kit/LatWindowRouter.h"
#include "Onboarding/OnboardingView.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

OnboardingWindow::OnboardingWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // A window to a screen reader (a frame over AT-SPI), named by its title; a plain QWidget
    // reads as a filler.
    static const LatAccessibleRegistration accessible{
        {"OnboardingWindow", latAccessibleWindow<QAccessible::Window>},
    };
    setWindowTitle(QCoreApplication::translate("Lattimo", "Welcome to %1").arg(LatApp::name()));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(720, 520);
    latWindowBackground(this);
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
}

void OnboardingWindow::showEvent(QShowEvent* event)
{
    if (!m_view) {
        m_view = new OnboardingView(OnboardingPage::welcome, this);
        layout()->addWidget(m_view);
        m_view->focusPrimaryAction();
    }
    QWidget::showEvent(event);
}

void OnboardingWindow::closeEvent(QCloseEvent* event)
{
    // The next opening starts over; the page's timers and the trainer go with the view.
    if (m_view)
        m_view->deleteLater();
    m_view = nullptr;
    QWidget::closeEvent(event);
}

void OnboardingWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Back at the front with the focus nowhere in the view (Qt would pick the first segment):
    // the primary action takes it. A focus the user left somewhere stays there.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        QTimer::singleShot(0, this, [this] {
            QWidget* focus = focusWidget();
            if (m_view && isActiveWindow() && (!focus || !m_view->isAncestorOf(focus) || !focus->isVisible()))
                m_view->focusPrimaryAction();
        });
    }
}

void OnboardingWindow::keyPressEvent(QKeyEvent* event)
{
    if (m_view && m_view->handleDefaultKey(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

LatWindowFactory latOnboardingWindow()
{
    return {LatWindowId::onboarding, [] { return new OnboardingWindow; }};
}
