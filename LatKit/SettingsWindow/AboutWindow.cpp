#include "SettingsWindow/AboutWindow.h"

#include "Core/App/LatApp.h"
#include "Core/App/LatWindowId.h"
#include "Core/Services/LatUpdater.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatAccessibleWindow.h"
#include "Kit/LatFitScroll.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatSurface.h"
#include "SettingsWindow/LatAboutContent.h"

#include <QCoreApplication>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

LatAboutWindowView::LatAboutWindowView(QWidget* parent)
    : QWidget(parent), m_content(new LatAboutContent(LatUpdater::shared()))
{
    static const LatAccessibleRegistration registration{
        {"LatAboutWindowView", latAccessibleWindow<QAccessible::Dialog>},
    };
    setWindowTitle(QCoreApplication::translate("Lattimo", "About %1").arg(LatApp::name()));
    // The content in its padding, at the window's height at least: a screen too small for
    // the window (see LatWindowRouter) scrolls it rather than squeezing it.
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    layout->addWidget(m_content);
    holder->setMinimumHeight(fixedSize.height());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new LatFitScroll(holder, this));
    setFixedSize(fixedSize);
    latWindowBackground(this);
    // Closed like the feedback window: Esc, and the desktop's close-window keys (Ctrl+W).
    // (The standard key registers every binding the desktop has for it.)
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto* closeKeys = new QShortcut(QKeySequence::Close, this);
    connect(closeKeys, &QShortcut::activated, this, &QWidget::close);
}

void LatAboutWindowView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Each opening starts at the top, on the version line (its text cursor shows the focus),
    // so that Tab goes down the window as it reads; a screen reader reads the version after
    // the window's name and texts.
    m_content->versionLine()->setFocus(Qt::OtherFocusReason);
}

LatWindowFactory latAboutWindow()
{
    return {LatWindowId::about, [] { return new LatAboutWindowView; }};
}
