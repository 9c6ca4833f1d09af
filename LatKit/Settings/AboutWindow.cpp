/*
 * Builds the About window: a view of fixed size whose only child is the about content, fed by the
 * shared updater. It is padded, titled with the application's name and given the window
 * background. latAboutWindow pairs the about window id with a factory that creates a new view on
 * each call.
 */
#include "Settings/AboutWindow.h"

#include "Core/App/LatApp.h"
#include "Core/App/LatWindowId.h"
#include "Core/Services/LatUpdater.h"
#include "Kit/LatViewKit.h"
#include "Settings/AboutContent.h"

#include <QCoreApplication>
#include <QVBoxLayout>

LatAboutWindowView::LatAboutWindowView(QWidget* parent)
    : QWidget(parent), m_content(new LatAboutContent(LatUpdater::shared()))
{
    setWindowTitle(QCoreApplication::translate("Lattimo", "About %1").arg(LatApp::name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    layout->addWidget(m_content);
    setFixedSize(fixedSize);
    latWindowBackground(this);
}

LatWindowScene latAboutWindow()
{
    return {LatWindowId::about, [] { return new LatAboutWindowView; }};
}
