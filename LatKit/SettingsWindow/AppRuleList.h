#pragma once

#include "Core/Settings/LatSettings.h"
#include "SettingsWindow/AppRuleRow.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class AppRuleBlock;
class AppRuleListLayout;
class QLayoutItem;
class QScrollArea;
class QScrollBar;

// The App Rules page's list of rows, edge to edge in its card, one row per rule in the stored
// order, each row with its own divider. Only what shows is built: the rows stand in blocks,
// and a block not built is no widget, only a record standing in at its estimated height. The
// blocks within one block of `area`'s viewport are built before the first paint and whenever
// the viewport scrolls or changes size or a block moves; Tab into a block not built builds it.
// At each change of the rules it keeps the rows in step: a row is kept while a rule with its
// identifier exists (so focus stays put), and a change costs what changed.
class AppRuleList : public QWidget
{
    Q_OBJECT
public:
    // Makes the row of a rule, wired to what its controls do; the list shows the values of
    // the first rule with the identifier in it, its divider, and places it.
    using RowMaker = std::function<AppRuleRow*(const AppRule& rule)>;

    AppRuleList(QScrollArea* area, RowMaker makeRow, QWidget* parent = nullptr);
    ~AppRuleList() override;

    // Brings the rows in step with `rules`, the store's list: nothing when that is still the
    // list it had (shared), else only the rules between the equal start and end are looked at.
    // New rows fade in once the list is on screen; a removed row fades out where it was.
    void setRules(const QList<AppRule>& rules);
    // Each rule as shown, in the stored order.
    const QList<AppRule>& rules() const { return m_rules; }
    // One entry per rule: its row, or nullptr while its block has not been built.
    const QList<AppRuleRow*>& rows() const { return m_rows; }
    // The row of the rule at `index`, its block built first if need be; nullptr out of range.
    AppRuleRow* rowAt(qsizetype index);
    bool isRowBuilt(qsizetype index) const { return m_rows.value(index) != nullptr; }
    // Whether an identifier has a rule, and the index of its first one (-1 without).
    bool hasRule(const QString& bundleId) const { return m_ruleCount.contains(bundleId); }
    qsizetype firstIndexOf(const QString& bundleId) const;

    // The item that lays the list out in its card: across the card's padding, edge to edge,
    // as the card does for dividers.
    QLayoutItem* makeCardItem();

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the rules into the list in their order, in new blocks, filled out of sight and
    // shown once; only the blocks near the viewport get rows.
    void rebuildBlocks();
    // The first row's divider hidden, every other shown: the first two rows, or every row
    // built after the order changed.
    void updateDividers(bool all);
    AppRuleRow* makeRow(qsizetype index);
    // Makes the rows of a block that stood in for them with an estimated height.
    void buildBlock(AppRuleBlock* block);
    // Puts a built block's controls in the focus chain in the rows' order, among those of the
    // built blocks around it as the rows show.
    void placeInFocusChain(const AppRuleBlock* block);
    // Whether a block is built and in the list (not out of sight while the list is rebuilt).
    bool isPlaced(const AppRuleBlock* block) const;
    // The first and last Tab stops of a placed block's rows; nullptr for a block not placed or
    // without rows.
    QWidget* firstTabStop(const AppRuleBlock* block) const;
    QWidget* lastTabStop(const AppRuleBlock* block) const;
    // Builds the blocks that show in the viewport, and one more above and below.
    void buildNearViewport();
    // The estimated heights of the blocks not built, from rows of the same kind that are.
    void updateEstimates();
    // The block that holds the rule at `index`.
    AppRuleBlock* blockOf(qsizetype index) const;
    // The blocks' first indexes after a change of their sizes.
    void placeBlocks();
    // How many rules of each kind a block holds, counted again after its rules changed.
    void countKinds(AppRuleBlock* block);
    // The rule whose values the rule at `index` shows: the first with its identifier.
    const AppRule& firstRuleOf(qsizetype index) const;
    // The width the rows are measured at: the list's own once a layout has placed it, else
    // the viewport's.
    int measureWidth() const;

    QScrollArea* m_area;
    QPointer<QWidget> m_viewport;
    QPointer<QScrollBar> m_scrollBar;
    RowMaker m_makeRow;
    AppRuleListLayout* m_layout;
    QList<AppRuleBlock*> m_blocks;
    // While the list is rebuilt: the window, off screen, that the new blocks are filled in.
    QWidget* m_filling = nullptr;
    // Each rule as shown (shared with the store's list while nothing changed) and its row, or
    // nullptr.
    QList<AppRule> m_rules;
    QList<AppRuleRow*> m_rows;
    // How many rules each identifier has.
    QHash<QString, int> m_ruleCount;
    // How many identifiers have more than one rule: while none has, each row shows its own
    // rule and nothing need be looked up.
    qsizetype m_sharedIds = 0;
    // The first index of each identifier with more than one rule, found when first asked for
    // after a change.
    mutable QHash<QString, qsizetype> m_firstOfShared;
    mutable bool m_firstOfSharedKnown = false;
    // Measured row heights by kind (float, width, stacked) at m_sampleWidth; 0 when unknown.
    int m_sampleWidth = -1;
    int m_sampleHeight[3] = {0, 0, 0};
    // Whether the rules have been put in blocks once, and whether a first change is done.
    bool m_filled = false;
    bool m_settledOnce = false;
    bool m_building = false;
};
