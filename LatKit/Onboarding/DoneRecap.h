#pragma once

#include "Core/Settings/LatSettings.h"

#include <QList>
#include <QWidget>

class DoneRecapCell;

// The recap row: four cells sharing its width equally, a `line` hairline over its top and bottom
// edges and a `line` divider over the trailing edge of every cell but the last.
class DoneRecap : public QWidget
{
    Q_OBJECT
public:
    explicit DoneRecap(QWidget* parent = nullptr);

    const QList<DoneRecapCell*>& cells() const { return m_cells; }
    // Shows the values of `settings`.
    void showSettings(const LatSettings& settings);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<DoneRecapCell*> m_cells;
};
