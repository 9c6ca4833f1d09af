#include "SettingsWindow/AppRuleList.h"

#include "Kit/LatLayouts.h"
#include "Platform/ReduceMotion.h"
#include "SettingsWindow/AppRuleBlock.h"
#include "SettingsWindow/AppRuleFades.h"
#include "SettingsWindow/AppRuleListLayout.h"
#include "SettingsWindow/BleedingItem.h"
#include "SettingsWindow/SettingsGroup.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHash>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Small enough that a block coming into view during a removal's fade is shown within a frame.
constexpr qsizetype rowsPerBlock = 16;
// A block that single additions have grown to this size is cut anew with the rest of the list,
// so that coming into view never builds more than a few dozen rows.
constexpr qsizetype largestBlock = 4 * rowsPerBlock;

// What a row shows below its main line: nothing (float), the stacking line, or both lines.
int rowKind(const AppRule& first)
{
    if (RuleChoice::from(first.action) == RuleChoice::float_)
        return 0;
    return first.stacks() ? 2 : 1;
}

// A row's Tab stops in the order they show, found through its children rather than the focus
// chain: QWidget::setTabOrder takes a control out from behind its row, so that walking the
// chain from a placed row finds none of them.
QList<QWidget*> tabStopsOf(const QWidget* row)
{
    QList<QWidget*> stops;
    for (QWidget* w : row->findChildren<QWidget*>()) {
        if (w->focusPolicy() & Qt::TabFocus)
            stops.append(w);
    }
    return stops;
}

// The nearest Tab stop before `from` in the focus chain, those under `skip` aside; nullptr
// when there is none.
QWidget* tabStopBefore(QWidget* from, const QWidget* skip)
{
    QWidget* w = from->previousInFocusChain();
    while (w != from && (skip->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus)))
        w = w->previousInFocusChain();
    return w == from ? nullptr : w;
}

} // namespace

AppRuleList::AppRuleList(QScrollArea* area, RowMaker makeRow, QWidget* parent)
    : QWidget(parent)
    , m_area(area)
    , m_viewport(area->viewport())
    , m_scrollBar(area->verticalScrollBar())
    , m_makeRow(std::move(makeRow))
    , m_layout(new AppRuleListLayout(this))
{
    // The rows are built as they come near the viewport: when it scrolls or changes size, or
    // the list moves or changes size.
    installEventFilter(this);
    m_viewport->installEventFilter(this);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &AppRuleList::buildNearViewport);
}

AppRuleList::~AppRuleList()
{
    // The blocks go with the layout: nothing may reach them after that.
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    if (m_scrollBar)
        disconnect(m_scrollBar, nullptr, this, nullptr);
    removeEventFilter(this);
    delete std::exchange(m_layout, nullptr);
    m_blocks.clear();
}

QLayoutItem* AppRuleList::makeCardItem() { return new BleedingItem(this, SettingsGroup::cardPadding); }

int AppRuleList::measureWidth() const
{
    // The list's own width once a layout has placed it (hidden or not), else the viewport's.
    return width() > 0 && testAttribute(Qt::WA_Resized) ? width() : m_area->viewport()->width();
}

qsizetype AppRuleList::firstIndexOf(const QString& bundleId) const
{
    const int count = m_ruleCount.value(bundleId);
    if (count == 0)
        return -1;
    if (count > 1) {
        if (!m_firstOfSharedKnown) {
            m_firstOfShared.clear();
            for (qsizetype i = m_rules.size() - 1; i >= 0; --i) {
                if (m_ruleCount.value(m_rules[i].bundleId) > 1)
                    m_firstOfShared.insert(m_rules[i].bundleId, i); // the earliest one is written last
            }
            m_firstOfSharedKnown = true;
        }
        return m_firstOfShared.value(bundleId, -1);
    }
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        if (m_rules[i].bundleId == bundleId)
            return i;
    }
    return -1;
}

const AppRule& AppRuleList::firstRuleOf(qsizetype index) const
{
    const AppRule& rule = m_rules[index];
    if (m_sharedIds == 0 || m_ruleCount.value(rule.bundleId) < 2)
        return rule;
    return m_rules[firstIndexOf(rule.bundleId)];
}

AppRuleBlock* AppRuleList::blockOf(qsizetype index) const
{
    // The last block that starts at or before the index holds it (an empty block starts where
    // the next one does).
    const auto after = std::upper_bound(m_blocks.cbegin(), m_blocks.cend(), index,
                                        [](qsizetype i, const AppRuleBlock* block) { return i < block->start; });
    return after == m_blocks.cbegin() ? nullptr : *std::prev(after);
}

void AppRuleList::placeBlocks()
{
    qsizetype start = 0;
    for (AppRuleBlock* block : std::as_const(m_blocks)) {
        block->start = start;
        start += block->count;
    }
}

void AppRuleList::countKinds(AppRuleBlock* block)
{
    std::fill(std::begin(block->kinds), std::end(block->kinds), 0);
    for (qsizetype i = block->start; i < block->start + block->count; ++i)
        ++block->kinds[rowKind(firstRuleOf(i))];
}

AppRuleRow* AppRuleList::makeRow(qsizetype index)
{
    AppRuleRow* row = m_makeRow(m_rules[index]);
    row->refresh(firstRuleOf(index));
    row->setShowsDivider(index > 0);
    return row;
}

void AppRuleList::setRules(const QList<AppRule>& rules)
{
    // A change of another setting leaves the store's list of rules as it was, shared with the
    // page's: nothing here depends on it.
    if (m_filled && rules.isSharedWith(m_rules))
        return;

    // Only what lies between the equal start and the equal end is looked at: one rule added,
    // removed or changed costs a comparison of the rules around it, not the work of every rule.
    const qsizetype oldSize = m_rules.size();
    const qsizetype newSize = rules.size();
    qsizetype head = 0;
    while (head < oldSize && head < newSize && m_rules[head] == rules[head])
        ++head;
    qsizetype tail = 0;
    while (tail < oldSize - head && tail < newSize - head && m_rules[oldSize - 1 - tail] == rules[newSize - 1 - tail])
        ++tail;
    const qsizetype oldEnd = oldSize - tail;
    const qsizetype newEnd = newSize - tail;
    if (m_filled && head == oldEnd && head == newEnd) {
        m_rules = rules; // equal rules in a list of their own
        return;
    }

    // The identifiers that come and go; an identifier with more than one rule has every row of
    // it show the first rule, wherever that now is.
    bool sharedIdTouched = false;
    const auto forget = [&](const QString& id) {
        const auto entry = m_ruleCount.find(id);
        sharedIdTouched = sharedIdTouched || *entry > 1;
        m_sharedIds -= *entry == 2 ? 1 : 0;
        if (--*entry == 0)
            m_ruleCount.erase(entry);
    };
    const auto remember = [&](const QString& id) {
        int& n = m_ruleCount[id];
        m_sharedIds += n == 1 ? 1 : 0;
        sharedIdTouched = sharedIdTouched || n > 0;
        ++n;
    };
    for (qsizetype i = head; i < oldEnd; ++i)
        forget(m_rules[i].bundleId);
    if (m_ruleCount.isEmpty())
        m_ruleCount.reserve(newEnd - head);
    for (qsizetype j = head; j < newEnd; ++j)
        remember(rules[j].bundleId);
    m_firstOfSharedKnown = false;

    // Entries are kept for the identifiers that still have a rule (so the focus stays where
    // the user is), in the stored order; the others go. Entries of one identifier are taken in
    // order.
    QHash<QString, QList<qsizetype>> old;
    old.reserve(oldEnd - head);
    for (qsizetype i = head; i < oldEnd; ++i)
        old[m_rules[i].bundleId].append(i);
    QHash<QString, qsizetype> taken;
    QList<qsizetype> from(newEnd - head, -1);
    QList<bool> keptOld(oldEnd - head, false);
    qsizetype addedCount = 0;
    qsizetype addedAt = -1;
    bool sameOrder = true;
    qsizetype lastKept = -1;
    if (old.isEmpty() && head < newEnd) {
        // Nothing to keep (the first fill, or rules only added): every entry is new.
        addedCount = newEnd - head;
        addedAt = newEnd - 1;
    }
    for (qsizetype j = old.isEmpty() ? newEnd : head; j < newEnd; ++j) {
        const auto kept = old.constFind(rules[j].bundleId);
        qsizetype& used = taken[rules[j].bundleId];
        if (kept != old.constEnd() && used < kept->size()) {
            from[j - head] = kept->at(used);
            keptOld[from[j - head] - head] = true;
            sameOrder = sameOrder && from[j - head] > lastKept;
            lastKept = from[j - head];
        } else {
            ++addedCount;
            addedAt = j;
        }
        ++used;
    }

    const bool settled = m_settledOnce && m_filled && isVisible();
    QSet<AppRuleBlock*> changedBlocks;
    for (qsizetype i = head; i < oldEnd; ++i) {
        // A kept rule may have changed kind, a gone one leaves its block.
        AppRuleBlock* block = m_filled ? blockOf(i) : nullptr;
        if (block)
            changedBlocks.insert(block);
        if (keptOld[i - head])
            continue;
        if (block)
            --block->count;
        AppRuleRow* row = m_rows[i];
        if (!row)
            continue;
        if (settled && !LatReduceMotionService::shared().isOn()) {
            // The row fades out in its place, taking no input, and the room closes when it
            // has gone: nothing moves, and nothing is laid out, within the click; then only
            // its block and the list of blocks are.
            appRuleFadeAway(row);
            continue;
        }
        // Deleted later: the row's own remove button may be what is running now.
        row->hide();
        row->parentWidget()->layout()->removeWidget(row);
        row->deleteLater();
    }

    // The rows between the equal ends, in their new places.
    QList<AppRuleRow*> middle(newEnd - head, nullptr);
    for (qsizetype j = head; j < newEnd; ++j) {
        if (from[j - head] >= 0)
            middle[j - head] = m_rows[from[j - head]];
    }
    m_rows.remove(head, oldEnd - head);
    m_rows.insert(head, middle.size(), nullptr);
    std::copy(middle.cbegin(), middle.cend(), m_rows.begin() + head);
    m_rules = rules;
    placeBlocks();

    // The rows kept show their rules' texts and the values of the first rule of their
    // identifier: those between the equal ends, and, when an identifier with more than one
    // rule changed, every row of such an identifier.
    const auto follow = [&](qsizetype j) {
        if (AppRuleRow* row = m_rows[j]) {
            if (row->rule() != m_rules[j])
                row->setRule(m_rules[j]);
            row->refresh(firstRuleOf(j));
        }
    };
    for (qsizetype j = head; j < newEnd; ++j) {
        if (from[j - head] < 0)
            continue;
        follow(j);
    }
    if (sharedIdTouched) {
        for (qsizetype j = 0; j < m_rows.size(); ++j)
            follow(j);
    }

    AppRuleRow* added = nullptr;
    const bool rebuild = !m_filled || !sameOrder || addedCount > 1 || (addedCount == 1 && m_rules.size() == 1);
    if (!rebuild && addedCount == 1) {
        // One new entry goes into its place, in the block of a neighbour; a row shown into a
        // visible block lays out that block and the list of blocks once.
        const qsizetype at = addedAt;
        const bool beforeNext = at + 1 < m_rules.size();
        const qsizetype neighbour = beforeNext ? at + 1 : at - 1;
        // The blocks were placed without the new entry: the next one is where it goes.
        AppRuleBlock* block = blockOf(beforeNext ? at : at - 1);
        if (block && block->count < largestBlock) {
            ++block->count;
            placeBlocks();
            changedBlocks.insert(block);
            if (block->built) {
                added = makeRow(at);
                m_rows[at] = added;
                auto* box = static_cast<QVBoxLayout*>(block->widget->layout());
                const int index = box->indexOf(m_rows[neighbour]) + (beforeNext ? 0 : 1);
                added->setParent(block->widget);
                box->insertWidget(index, added);
                added->show();
                placeInFocusChain(block);
            }
        } else {
            addedCount = 2; // cut anew below
        }
    }
    if (rebuild || addedCount > 1) {
        rebuildBlocks();
    } else {
        for (AppRuleBlock* block : std::as_const(changedBlocks))
            countKinds(block);
        if (sharedIdTouched) {
            for (AppRuleBlock* block : std::as_const(m_blocks))
                countKinds(block);
        }
        m_layout->invalidate();
    }
    updateDividers(rebuild || addedCount > 1);
    updateEstimates();
    setVisible(!m_rules.isEmpty());
    if (settled && added)
        appRuleFadeIn(added);
    buildNearViewport();
    m_settledOnce = true;
}

void AppRuleList::rebuildBlocks()
{
    // New blocks, filled in a window of their own while out of sight and shown once: showing
    // each row into a visible list would lay the whole page out once per row.
    QWidget* focus = QApplication::focusWidget();
    if (focus && !isAncestorOf(focus))
        focus = nullptr;
    // The entries in blocks of a dozen or so. A block that already has a row is built at once
    // (its rows are kept); the others wait until they come near the viewport.
    m_blocks.clear();
    m_blocks.reserve((m_rules.size() + rowsPerBlock - 1) / rowsPerBlock);
    for (qsizetype start = 0; start < m_rules.size(); start += rowsPerBlock) {
        auto* block = new AppRuleBlock;
        block->start = start;
        block->count = std::min(rowsPerBlock, m_rules.size() - start);
        countKinds(block);
        m_blocks.append(block);
    }
    m_filled = true;
    QWidget filling;
    m_filling = &filling;
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        if (m_rows[i]) {
            AppRuleBlock* block = blockOf(i);
            buildBlock(block);
            i = block->start + block->count - 1;
        }
    }
    m_filling = nullptr;
    // The old blocks leave the list at once and go later with what still fades in them (a
    // row's remove button may be what is running now), their records with the layout's items;
    // the new ones come in while the list is hidden, which shows them at once.
    hide();
    auto* gone = new QWidget;
    for (QWidget* widget : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        widget->removeEventFilter(this);
        widget->setParent(gone);
    }
    gone->deleteLater();
    m_layout->setBlocks(m_blocks);
    for (const AppRuleBlock* block : std::as_const(m_blocks)) {
        if (!block->widget)
            continue;
        block->widget->setParent(this);
        m_layout->addWidget(block->widget);
        block->widget->show();
        placeInFocusChain(block);
    }
    setVisible(!m_rules.isEmpty());
    if (focus && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

void AppRuleList::buildBlock(AppRuleBlock* block)
{
    // A block whose build is under way has its widget already: it isn't built twice.
    if (!block || block->widget)
        return;
    // Moving a row that holds the focus into the block hands the focus on, and the page may
    // scroll to it: the blocks near the viewport are built after this one, not within it.
    const bool wasBuilding = std::exchange(m_building, true);
    // Filled while hidden, shown once; while the list is rebuilt, out of sight with the others.
    QWidget* home = m_filling ? m_filling : this;
    auto* widget = new QWidget(home);
    widget->hide();
    block->widget = widget;
    QVBoxLayout* box = latColumnLayout(widget, 0);
    for (qsizetype i = block->start; i < block->start + block->count; ++i) {
        AppRuleRow* row = m_rows[i];
        if (!row)
            row = m_rows[i] = makeRow(i);
        row->setParent(widget);
        box->addWidget(row);
        row->show();
    }
    block->built = true;
    placeInFocusChain(block);
    // A block moves when one above it changes height (a row gone, one added): what comes into
    // the viewport then is built.
    widget->installEventFilter(this);
    if (!m_filling) {
        m_layout->addWidget(widget);
        m_layout->invalidate();
    }
    widget->show();
    box->activate();
    m_building = wasBuilding;
}

bool AppRuleList::isPlaced(const AppRuleBlock* block) const
{
    // While the list is rebuilt, the blocks not yet moved into it are still out of sight.
    return block->built && block->widget->window() == window();
}

QWidget* AppRuleList::firstTabStop(const AppRuleBlock* block) const
{
    for (qsizetype i = block->start; isPlaced(block) && i < block->start + block->count; ++i) {
        if (const QList<QWidget*> stops = tabStopsOf(m_rows[i]); !stops.isEmpty())
            return stops.first();
    }
    return nullptr;
}

QWidget* AppRuleList::lastTabStop(const AppRuleBlock* block) const
{
    for (qsizetype i = block->start + block->count - 1; isPlaced(block) && i >= block->start; --i) {
        if (const QList<QWidget*> stops = tabStopsOf(m_rows[i]); !stops.isEmpty())
            return stops.last();
    }
    return nullptr;
}

void AppRuleList::placeInFocusChain(const AppRuleBlock* block)
{
    // A widget given a parent joins the end of its window's focus chain, whatever order the
    // blocks are built in. One rule puts a block's controls where its rows show: after the last
    // control of the nearest built block above, else before the first of the nearest below,
    // else right after the control before the list (Add App). While the list is rebuilt the
    // block waits out of sight, and is placed as it joins the list.
    if (!isPlaced(block))
        return;
    const qsizetype at = m_blocks.indexOf(block);
    QWidget* previous = nullptr;
    for (qsizetype b = at - 1; b >= 0 && !previous; --b)
        previous = lastTabStop(m_blocks[b]);
    if (!previous) {
        QWidget* next = nullptr;
        for (qsizetype b = at + 1; b < m_blocks.size() && !next; ++b)
            next = firstTabStop(m_blocks[b]);
        // Before the list, its own descendants aside; before the next block, this one's aside.
        previous = next ? tabStopBefore(next, block->widget) : tabStopBefore(this, this);
    }
    for (qsizetype i = block->start; i < block->start + block->count; ++i) {
        for (QWidget* stop : tabStopsOf(m_rows[i])) {
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

AppRuleRow* AppRuleList::rowAt(qsizetype index)
{
    if (index < 0 || index >= m_rows.size())
        return nullptr;
    if (!m_rows[index])
        buildBlock(blockOf(index));
    return m_rows[index];
}

void AppRuleList::updateEstimates()
{
    if (!m_filled)
        return;
    // Measured again at each width: the lines below a row wrap.
    const int width = measureWidth();
    if (width != m_sampleWidth) {
        m_sampleWidth = width;
        std::fill(std::begin(m_sampleHeight), std::end(m_sampleHeight), 0);
    }
    // Samples from the rows of the built blocks (the first row aside: it has no divider).
    for (const AppRuleBlock* block : std::as_const(m_blocks)) {
        if (m_sampleHeight[0] && m_sampleHeight[1] && m_sampleHeight[2])
            break;
        if (!block->built)
            continue;
        for (qsizetype i = std::max<qsizetype>(1, block->start); i < block->start + block->count; ++i) {
            AppRuleRow* row = m_rows[i];
            if (!row || !row->isEnabled())
                continue;
            int& sample = m_sampleHeight[rowKind(firstRuleOf(i))];
            if (sample == 0) {
                // Measured as it will show: a row not shown yet hasn't had its style's fonts
                // and margins.
                row->ensurePolished();
                sample = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
            }
        }
    }
    const int fallback = std::max({m_sampleHeight[0], m_sampleHeight[1], m_sampleHeight[2], 49});
    bool changed = false;
    for (AppRuleBlock* block : std::as_const(m_blocks)) {
        if (block->built)
            continue;
        int estimate = 0;
        for (int kind = 0; kind < 3; ++kind)
            estimate += block->kinds[kind] * (m_sampleHeight[kind] > 0 ? m_sampleHeight[kind] : fallback);
        changed = changed || estimate != block->estimate;
        block->estimate = estimate;
    }
    if (changed) {
        m_layout->invalidate();
        updateGeometry();
    }
}

void AppRuleList::buildNearViewport()
{
    if (!m_filled || m_building || m_rules.isEmpty())
        return;
    m_building = true;
    QScrollArea* area = m_area;
    const int width = measureWidth();
    // The viewport in the list's terms. Before the list has been placed, its top is taken as
    // the canvas's, which builds a little more rather than less.
    const int listTop = testAttribute(Qt::WA_WState_Visible) ? mapTo(area->widget(), QPoint()).y() : 0;
    const int top = area->verticalScrollBar()->value() - listTop;
    const int bottom = top + area->viewport()->height();
    if (bottom < 0) {
        // The list starts below the viewport (the page is still being laid out): nothing of it
        // shows, and the last block, which stands for "past the end", is not what will.
        m_building = false;
        return;
    }
    // Built blocks change height, which moves the ones below: until nothing more is built.
    for (bool more = true; more;) {
        more = false;
        int y = 0;
        qsizetype firstShown = -1;
        qsizetype lastShown = -1;
        for (qsizetype b = 0; b < m_blocks.size() && y <= bottom; ++b) {
            const int h = m_blocks[b]->heightAt(width);
            if (y + h >= top) {
                if (firstShown < 0)
                    firstShown = b;
                lastShown = b;
            }
            y += h;
        }
        if (firstShown < 0)
            firstShown = lastShown = m_blocks.size() - 1;
        // One block more on each side, so that a short scroll finds rows already there.
        firstShown = std::max<qsizetype>(0, firstShown - 1);
        lastShown = std::min<qsizetype>(m_blocks.size() - 1, lastShown + 1);
        for (qsizetype b = firstShown; b <= lastShown; ++b) {
            if (!m_blocks[b]->built) {
                buildBlock(m_blocks[b]);
                more = true;
            }
        }
        if (more)
            updateEstimates();
    }
    m_building = false;
}

bool AppRuleList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->parent() == this && event->type() == QEvent::Move) {
        buildNearViewport();
    } else if (watched == this && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        const auto* resize = event->type() == QEvent::Resize ? static_cast<QResizeEvent*>(event) : nullptr;
        if (resize && resize->size().width() != resize->oldSize().width())
            updateEstimates(); // the rows' lines wrap anew
        buildNearViewport();
    } else if (watched == m_viewport && event->type() == QEvent::Resize) {
        buildNearViewport();
    }
    return QWidget::eventFilter(watched, event);
}

bool AppRuleList::focusNextPrevChild(bool next)
{
    // Tab out of a block into one not built yet builds it first, so that the focus moves on
    // to its first (or last) row rather than past the list.
    QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus)) {
        QWidget* widget = focus;
        while (widget && widget->parentWidget() != this)
            widget = widget->parentWidget();
        qsizetype b = m_blocks.size() - 1;
        while (b >= 0 && m_blocks[b]->widget != widget)
            --b;
        if (b >= 0) {
            for (b += next ? 1 : -1; b >= 0 && b < m_blocks.size(); b += next ? 1 : -1) {
                if (m_blocks[b]->count == 0)
                    continue; // an empty block: the next one
                buildBlock(m_blocks[b]);
                break;
            }
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void AppRuleList::updateDividers(bool all)
{
    // Only the first row has none: after a change in place only the first two rows can have
    // changed places with the first.
    const qsizetype end = all ? m_rows.size() : std::min<qsizetype>(2, m_rows.size());
    for (qsizetype i = 0; i < end; ++i) {
        if (m_rows[i])
            m_rows[i]->setShowsDivider(i > 0);
    }
}
