#pragma once

// Keeping the keyboard focus where the user left it while a page rebuilds what holds it.

#include <QList>
#include <QString>

class QWidget;

namespace LatFocus {

// One row of a list that a page rebuilds: the key that stays with its item across rebuilds,
// the row, the parts of it that take the focus in a fixed order (a part the row doesn't have
// is null), and `rest`, which takes the focus when it was elsewhere in the row or its part is
// gone (null: the first part the row has).
struct Row
{
    QString key;
    QWidget* widget = nullptr;
    QList<QWidget*> parts;
    QWidget* rest = nullptr;
};

// Where the keyboard focus is in a list: which row (by key) and which of its parts.
class Place
{
public:
    // The place of the application's focus widget among `rows`; none when it is outside them.
    static Place in(const QList<Row>& rows);

    bool isInList() const { return m_inList; }

    // Puts the focus back in `rows`, the rebuilt list: on the same part of the row with the
    // same key, else on that row's `rest`, else on its first part. When the row is gone or
    // has nothing to take the focus, `fallback` takes it. Nothing happens when the focus
    // wasn't in the list.
    void restore(const QList<Row>& rows, QWidget* fallback) const;

private:
    bool m_inList = false;
    QString m_key;
    qsizetype m_part = -1; // -1: elsewhere in the row
};

// Enables or disables `control`. Qt hands the focus of a control that is disabled to the next
// one in the chain, where a second key press would act on something else: while `control` is
// disabled, `holder` keeps its focus, and gives it back when `control` is enabled again.
void setEnabledHoldingFocus(QWidget* control, bool enabled, QWidget* holder);

} // namespace LatFocus
