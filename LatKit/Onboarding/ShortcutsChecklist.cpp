/*
 * Draws the practice checklist: a Hold line with one cap per glyph of the modifier set's symbol
 * and a running "n / total" counter, then one ShortcutsChecklistRow for each entry of
 * TrainingShortcut::all(). The owner drives it in two ways. setProgress pushes done, current and
 * flash to every row and rewrites the counter. setModKey rebuilds only the Hold caps.
 */
#include "Onboarding/ShortcutsChecklist.h"

#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettings.h"
#include "Kit/LatHairline.h"
#include "Kit/LatLayouts.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/PracticeLine.h"
#include "Onboarding/ShortcutTrainer.h"
#include "Onboarding/ShortcutsChecklistRow.h"

#include <QHBoxLayout>
#include <QList>
#include <QSet>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>

namespace {

using Move = TrainingShortcut::Move;

// One string per QChar of the set's symbol, in order; these become the Hold caps.
QList<QString> glyphsOf(LatSettings::ModKey modKey)
{
    QList<QString> glyphs;
    for (QChar glyph : modKey.symbol())
        glyphs.append(QString(glyph));
    return glyphs;
}

} // namespace

ShortcutsChecklist::ShortcutsChecklist(LatSettings::ModKey modKey, QWidget* parent)
    : QWidget(parent), m_modKey(modKey), m_holdCaps(new QWidget(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QFont lineFont = LatTheme::mono(10, QFont::Medium);
    auto* hold = new QWidget(this);
    auto* line = latRowLayout(hold, 6);
    line->setContentsMargins(0, 0, 0, 8);
    line->addWidget(new PracticeLine(QStringLiteral("Hold"), lineFont, LatTheme::muted, hold), 0, Qt::AlignVCenter);
    line->addWidget(m_holdCaps, 0, Qt::AlignVCenter);
    // The caps container gets its row layout here, before buildHoldCaps adds caps through
    // m_holdCaps->layout().
    latRowLayout(m_holdCaps, 6);
    auto* then = new PracticeLine(QStringLiteral("· then"), lineFont, LatTheme::muted, hold);
    then->setAccessibleName(QStringLiteral("then"));
    line->addWidget(then, 0, Qt::AlignVCenter);
    line->addStretch(1);
    // Geist Mono's digits are all one width, so the counter doesn't shift as it counts.
    m_counter = new PracticeLine(QString(), lineFont, LatTheme::muted, hold);
    line->addWidget(m_counter, 0, Qt::AlignVCenter);
    column->addWidget(hold);
    column->addWidget(new LatHairline(this));

    for (const TrainingShortcut& shortcut : TrainingShortcut::all()) {
        auto* item = new ShortcutsChecklistRow(shortcut, this);
        m_rows.append(item);
        column->addWidget(item);
        column->addWidget(new LatHairline(this));
    }

    buildHoldCaps();
    // Starts with nothing done, the first shortcut current, no flash and no animation, so the
    // counter reads "0 / 5" before the owner's first call.
    setProgress({}, TrainingShortcut::all().first().move(), std::nullopt, false);
}

void ShortcutsChecklist::setModKey(LatSettings::ModKey modKey)
{
    // Callers may pass the set already shown; returning keeps the existing caps instead of
    // rebuilding them.
    if (modKey == m_modKey)
        return;
    m_modKey = modKey;
    buildHoldCaps();
}

void ShortcutsChecklist::buildHoldCaps()
{
    // The Hold caps are exactly the direct keycap children; deleting them takes them out of the
    // layout before the new ones are appended.
    qDeleteAll(m_holdCaps->findChildren<OnboardingKeycap*>(Qt::FindDirectChildrenOnly));
    for (const QString& glyph : glyphsOf(m_modKey))
        m_holdCaps->layout()->addWidget(new OnboardingKeycap(glyph, holdCapSize, false, false, m_holdCaps));
}

void ShortcutsChecklist::setProgress(const QSet<Move>& done, std::optional<Move> current, std::optional<Move> flash,
                                     bool animated)
{
    for (ShortcutsChecklistRow* item : std::as_const(m_rows)) {
        const Move move = item->shortcut().move();
        // An optional equals a move only when it holds that move, so a nullopt current or flash
        // marks no row.
        item->setState(done.contains(move), current == move, flash == move, animated);
    }
    m_counter->setText(QStringLiteral("%1 / %2").arg(done.size()).arg(TrainingShortcut::all().size()));
    // A screen reader hears "n of 5 done" where the eye sees "n / 5".
    m_counter->setAccessibleName(spokenCount(int(done.size())) + QStringLiteral(" done"));
}

QString ShortcutsChecklist::spokenCount(int done)
{
    return QStringLiteral("%1 of %2").arg(done).arg(TrainingShortcut::all().size());
}

QString ShortcutsChecklist::counterText() const { return m_counter->text(); }

QList<OnboardingKeycap*> ShortcutsChecklist::holdCaps() const
{
    return m_holdCaps->findChildren<OnboardingKeycap*>(Qt::FindDirectChildrenOnly);
}

ShortcutsChecklistRow* ShortcutsChecklist::row(Move move) const
{
    // Linear search over the rows; null for a move that has no row.
    for (ShortcutsChecklistRow* item : m_rows) {
        if (item->shortcut().move() == move)
            return item;
    }
    return nullptr;
}
