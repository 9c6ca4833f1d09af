/*
 * Builds one line of the shortcut sheet, a label followed by one keycap per key of a reference
 * row, and keeps its accessible name in step with the modifier set. The constructor places the
 * label on the left, a growing spacer, then the caps, so the caps sit at the right edge. The
 * modifiers are never drawn as caps here; spokenText only puts them into the spoken name. When the
 * modifier set changes, setModKey must be called so the name, rebuilt by spokenText, carries the
 * new modifier glyphs.
 */
#include "Onboarding/OnboardingShortcutLine.h"

#include "Base/LatText.h"
#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettings.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingPanelText.h"
#include "Onboarding/OnboardingSheetTextAccessible.h"
#include "Onboarding/OnboardingShortcutReference.h"
#include "Onboarding/OnboardingShortcutSheet.h"
#include "Onboarding/OnboardingSpokenText.h"

#include <QHBoxLayout>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace {

// The glyphs of a modifier set's symbol, one string each.
QStringList glyphs(LatSettings::ModKey modKey) { return latGraphemes(modKey.symbol()); }

void installAccessibleFactory()
{
    // The function-local static registers the accessible factory once, however many lines are
    // built.
    static const LatAccessibleRegistration registration{
        {"OnboardingShortcutLine", latAccessible<OnboardingSheetTextAccessible>},
    };
}

} // namespace

OnboardingShortcutLine::OnboardingShortcutLine(const OnboardingShortcutReference::Row& row, LatSettings::ModKey modKey,
                                               QWidget* parent)
    : QWidget(parent), m_row(row), m_modKey(modKey)
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    m_label = new OnboardingPanelText(row.label, labelFont(), LatTheme::panelInk, 0.82, true, this);
    layout->addWidget(m_label, 0, Qt::AlignVCenter);
    // The spacer is at least 4 wide and grows, so the caps are pushed to the right edge whatever
    // the label's length.
    layout->addSpacerItem(new QSpacerItem(4, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    for (const QString& key : row.keys) {
        auto* cap = new OnboardingKeycap(key, OnboardingShortcutSheet::keyCapSize, false, true, this);
        m_caps << cap;
        layout->addWidget(cap, 0, Qt::AlignVCenter);
    }
    setAccessibleName(spokenText(row, modKey));
}

QFont OnboardingShortcutLine::labelFont() { return LatTheme::sans(11, QFont::Normal); }

void OnboardingShortcutLine::setModKey(LatSettings::ModKey modKey)
{
    m_modKey = modKey;
    setAccessibleName(spokenText(m_row, modKey));
}

// The cast holds because the constructor always stores an OnboardingPanelText in m_label.
QString OnboardingShortcutLine::shownLabel() const { return static_cast<OnboardingPanelText*>(m_label)->shownText(); }

QString OnboardingShortcutLine::spokenText(const OnboardingShortcutReference::Row& row, LatSettings::ModKey modKey)
{
    // The modifier glyphs come first, then the row's keys. For a two-glyph symbol and the Focus
    // row, the list is those two glyphs, then ← and →, spoken as one run after "Focus: ".
    return row.label + QStringLiteral(": ") + onboardingSpokenKeys(glyphs(modKey) + row.keys);
}
