/*
 * Shows the practice panel's hero in one of three states, held by m_block and m_move. With no
 * block, nothing is shown yet. With m_move set, a shortcut block shows its caps, the "Try:" line
 * and Skip. With a block but no move, the all-done block is shown. present picks the transition:
 * the outer PracticeSwap brings in a whole new block, and an inner one swaps only the caps when
 * the shortcut or its modifier legends change. The pointers into the shortcut block are cleared
 * when the done block replaces it, so caps, tryText and skipButton report nothing from then on.
 */
#include "Onboarding/ShortcutsHero.h"

#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettings.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatLayouts.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingCheckmark.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingPanel.h"
#include "Onboarding/PracticeLine.h"
#include "Onboarding/PracticeSwap.h"
#include "Onboarding/ShortcutTrainer.h"
#include "Onboarding/ShortcutsPage.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QList>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <optional>

namespace {

// "Skip": a plain text button, underlined, that dims while pressed. Tab reaches it; Space and
// Return press it; with the keyboard's focus a ring runs round the word.
class PracticeSkipButton : public LatHoverButton
{
public:
    explicit PracticeSkipButton(QWidget* parent) : LatHoverButton(parent)
    {
        setText(QStringLiteral("Skip"));
        // Heard away from the panel, "Skip" alone doesn't say what it leaves.
        setAccessibleName(QStringLiteral("Skip practice"));
        setFont(LatTheme::sans(11.5, QFont::Normal));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // Room around the word for the focus ring.
    static constexpr int ringRoom = 3;

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        // Example: a word 27.3 wide and 14.2 high rounds up to 28 × 15, plus 3 on every side gives
        // 34 × 21, so the ring never touches the text.
        return QSize(int(std::ceil(fm.horizontalAdvance(text()))), int(std::ceil(fm.height())))
               + QSize(2 * ringRoom, 2 * ringRoom);
    }
    // The minimum equals the hint, so a tight layout can't clip the word or its ring room.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The whole rect counts as the button, ring room included, not only the glyphs.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont underlined = font();
        underlined.setUnderline(true);
        p.setFont(underlined);
        p.setPen(LatTheme::panelInk.resolve());
        p.setOpacity(isDown() ? 0.6 : 1);
        // The text is centred inside the ring room.
        p.drawText(QRectF(rect()).adjusted(ringRoom, ringRoom, -ringRoom, -ringRoom),
                   Qt::AlignCenter | Qt::TextSingleLine, text());
        if (showsFocusRing()) {
            // Opacity goes back to full so the ring doesn't dim while the button is down.
            p.setOpacity(1);
            LatSurface::strokeBorder(p, QRectF(rect()), 4, palette().color(QPalette::Active, QPalette::Highlight),
                                     LatTheme::focusRingWidth);
        }
    }
};

} // namespace

ShortcutsHero::ShortcutsHero(std::function<void()> onSkip, QWidget* parent)
    : QWidget(parent), m_onSkip(std::move(onSkip)), m_swap(new PracticeSwap(this))
{
    // One height whichever block is shown, so the panel doesn't jump between the shortcut and the
    // done message.
    setFixedHeight(heroHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_swap);
}

QWidget* ShortcutsHero::makeShortcutBlock()
{
    // Made without a parent; present hands it to the outer swap.
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_capsSwap = new PracticeSwap(block);
    m_capsSwap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A throwaway "R" cap fixes the caps swap's height, so caps of other legends never change the
    // block's height; the probe is destroyed at the end of the statement.
    m_capsSwap->setFixedHeight(OnboardingKeycap(QStringLiteral("R"), capSize).sizeHint().height());
    column->addWidget(m_capsSwap);

    auto* tryRow = new QWidget(block);
    auto* line = latRowLayout(tryRow, 10);
    m_tryLine = new PracticeLine(QString(), LatTheme::mono(9.5, QFont::Medium), LatTheme::panelMuted, tryRow);
    auto* skip = new PracticeSkipButton(tryRow);
    m_skip = skip;
    // An empty callback is allowed; the click then does nothing.
    connect(skip, &QAbstractButton::clicked, this, [this] {
        if (m_onSkip)
            m_onSkip();
    });
    line->addWidget(m_tryLine, 0, Qt::AlignVCenter);
    line->addWidget(skip, 0, Qt::AlignVCenter);
    column->addWidget(tryRow, 0, Qt::AlignHCenter);
    return block;
}

QWidget* ShortcutsHero::makeDoneBlock()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new OnboardingCheckmark(true, 44, OnboardingPanel::success, block), 0, Qt::AlignHCenter);
    column->addWidget(
        new PracticeLine(ShortcutsPage::allDoneText, LatTheme::sans(13, QFont::Medium), LatTheme::panelInk, block), 0,
        Qt::AlignHCenter);
    return block;
}

QWidget* ShortcutsHero::makeCaps(const TrainingShortcut& shortcut, LatSettings::ModKey modKey, bool lit)
{
    auto* caps = new QWidget;
    auto* line = latRowLayout(caps, 6);
    // Stretches on both sides centre the caps across the hero.
    line->addStretch(1);
    for (const QString& legend : shortcut.legends(modKey))
        line->addWidget(new OnboardingKeycap(legend, capSize, lit, true, caps), 0, Qt::AlignVCenter);
    line->addStretch(1);
    return caps;
}

void ShortcutsHero::present(const std::optional<TrainingShortcut>& shortcut, bool lit, LatSettings::ModKey modKey,
                            bool animated)
{
    if (!shortcut) {
        // Builds the done block only when entering it, from nothing or from a shortcut; a repeated
        // call while it is shown does nothing.
        if (!m_block || m_move) {
            m_move.reset();
            m_legends.clear();
            // These pointed into the leaving shortcut block; clearing them now makes caps, tryText
            // and skipButton report none at once.
            m_capsSwap = nullptr;
            m_tryLine = nullptr;
            m_skip = nullptr;
            m_block = makeDoneBlock();
            m_swap->setContent(m_block, 10, animated);
        }
        return;
    }

    // Example: coming back from the done message, m_move is empty, so the whole block is rebuilt
    // rather than caps swapped inside a block that is gone.
    if (!m_block || !m_move) {
        // From nothing or from the all-done message: the whole block comes in, caps in place.
        m_block = makeShortcutBlock();
        m_move = shortcut->move();
        m_legends = shortcut->legends(modKey);
        m_capsSwap->setContent(makeCaps(*shortcut, modKey, lit), 0, false);
        m_swap->setContent(m_block, 0, animated);
    } else if (m_move != shortcut->move()) {
        m_move = shortcut->move();
        m_legends = shortcut->legends(modKey);
        m_capsSwap->setContent(makeCaps(*shortcut, modKey, lit), 10, animated);
    } else if (m_legends != shortcut->legends(modKey)) {
        // Another modifier set: the same shortcut's caps follow at once.
        m_legends = shortcut->legends(modKey);
        m_capsSwap->setContent(makeCaps(*shortcut, modKey, lit), 0, false);
    }
    // Lit is applied on every call, so a flash starting or ending relights the existing caps
    // without rebuilding them.
    for (OnboardingKeycap* cap : caps())
        cap->setLit(lit);
    m_tryLine->setText(QStringLiteral("Try: ") + shortcut->title());
}

QList<OnboardingKeycap*> ShortcutsHero::caps() const
{
    // No move means the done block or nothing, and neither has caps.
    if (!m_move || !m_capsSwap || !m_capsSwap->content())
        return {};
    return m_capsSwap->content()->findChildren<OnboardingKeycap*>(Qt::FindDirectChildrenOnly);
}

QString ShortcutsHero::tryText() const { return m_tryLine ? m_tryLine->text() : QString(); }

// m_capsSwap is null once the done block is shown, so then only the outer swap counts.
bool ShortcutsHero::isSwapping() const { return m_swap->isSwapping() || (m_capsSwap && m_capsSwap->isSwapping()); }
