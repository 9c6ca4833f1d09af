/*
 * Builds the tab column: it registers the page-tab-list accessible role for this class once, and
 * on every resize it lays its top hairline over the first row by hand.
 */
#include "Onboarding/HowItWorksTabColumn.h"

#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatHairline.h"

#include <QAccessible>
#include <QWidget>

namespace {

void installAccessibleFactory()
{
    // The static local runs the registration once, however many columns are built.
    static const LatAccessibleRegistration registration{
        {"HowItWorksTabColumn", latAccessibleRole<QAccessible::PageTabList>},
    };
}

} // namespace

HowItWorksTabColumn::HowItWorksTabColumn(QWidget* parent) : QWidget(parent), m_topLine(new LatHairline(this))
{
    installAccessibleFactory();
}

void HowItWorksTabColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Over the first tab's top edge, not in the layout.
    m_topLine->setGeometry(0, 0, width(), 1);
    // Children added later stack above earlier ones, so the line is raised again to stay over the
    // first tab.
    m_topLine->raise();
}
