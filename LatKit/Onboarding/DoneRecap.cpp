/*
 * Lays out the four recap cells, fills them from a settings snapshot using DonePage's pure text
 * helpers, and paints the hairlines around and between them. The cell order is fixed in the
 * constructor, and showSettings writes to the cells by that order. The row repaints on appearance
 * changes so the line colour follows.
 */
#include "Onboarding/DoneRecap.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Settings/LatSettings.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatSurface.h"
#include "Onboarding/DonePage.h"
#include "Onboarding/DoneRecapCell.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QString>
#include <QWidget>

DoneRecap::DoneRecap(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // This order fixes the indices showSettings uses: 0 width, 1 gaps, 2 swipe, 3 keys.
    for (const char* label : {"Width", "Gaps", "Swipe", "Keys"}) {
        auto* cell = new DoneRecapCell(QString::fromUtf8(label), QString(), this);
        layout->addWidget(cell, 1);
        m_cells.append(cell);
    }
    // update() repaints the row, so the hairlines pick up the colour of the current appearance.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void DoneRecap::showSettings(const LatSettings& s)
{
    // What the engine is given: a hand-edited file may hold any number.
    m_cells[0]->setValue(DonePage::widthText(LatConfigGenerator::engineColumnWidth(s.defaultColumnWidth)));
    m_cells[1]->setValue(DonePage::gapsText(s.padding));
    // engineSwipeFingers rather than a raw field, so the count shown is the one the settings give
    // to the engine.
    m_cells[2]->setValue(DonePage::swipeText(s.swipeEnabled, s.engineSwipeFingers()));
    m_cells[3]->setValue(DonePage::keysText(s.modKey));
}

void DoneRecap::paintEvent(QPaintEvent*)
{
    // The cells draw nothing of their own, so lines drawn here lie over their edges.
    QPainter p(this);
    const QColor line = LatTheme::line;
    LatSurface::fillHairline(p, QRectF(0, 0, width(), 1), line);
    // The bottom line sits at height() - 1, inside the widget.
    LatSurface::fillHairline(p, QRectF(0, height() - 1, width(), 1), line, true);
    // i + 1 < size skips the last cell: with four cells, dividers fall on the right edges of cells
    // 0, 1 and 2.
    for (int i = 0; i + 1 < m_cells.size(); ++i) {
        const QRect cell = m_cells[i]->geometry();
        LatSurface::fillHairline(p, QRectF(cell.right(), 0, 1, height()), line);
    }
}
