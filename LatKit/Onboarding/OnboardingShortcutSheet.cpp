#include "Onboarding/OnboardingShortcutSheet.h"

#include "Base/LatText.h"
#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettings.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingPanelText.h"
#include "Onboarding/OnboardingSheetTextAccessible.h"
#include "Onboarding/OnboardingShortcutLine.h"
#include "Onboarding/OnboardingShortcutReference.h"
#include "Onboarding/OnboardingSpokenText.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

namespace {

// The glyphs of a modifier set's symbol, one string each.
QStringList glyphs(LatSettings::ModKey modKey) { return latGraphemes(modKey.symbol()); }

QString holdSpokenText(LatSettings::ModKey modKey)
{
    return QStringLiteral("Hold %1 then").arg(onboardingSpokenKeys(glyphs(modKey)));
}

QFont holdFont() { return LatTheme::mono(9.5, QFont::Medium); }

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"OnboardingHoldLine", latAccessible<OnboardingSheetTextAccessible>},
    };
}

} // namespace

// The "Hold … then" line: one text to a screen reader.
class OnboardingHoldLine : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// The two columns side by side, sharing the width in proportion to what their lines ask for:
// the right column's labels are the longer ones ("Pop out left / right"), and an even split
// cut them while the left column had room to spare.
class OnboardingSheetColumns : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    QSize sizeHint() const override
    {
        int width = 0;
        int height = 0;
        for (const QWidget* column : columns()) {
            width += column->sizeHint().width();
            height = std::max(height, column->sizeHint().height());
        }
        return {width + OnboardingShortcutSheet::columnSpacing, height};
    }

    // The least width at which the split gives each column its least width.
    QSize minimumSizeHint() const override
    {
        const QList<QWidget*> all = columns();
        int stretches = 0;
        for (QWidget* column : all)
            stretches += stretch(column);
        int width = 0;
        int height = 0;
        for (QWidget* column : all) {
            const QSize least = column->minimumSizeHint();
            width = std::max(width, int(std::ceil(qreal(least.width()) * stretches / stretch(column))));
            height = std::max(height, least.height());
        }
        return {width + OnboardingShortcutSheet::columnSpacing, height};
    }

private:
    QList<QWidget*> columns() const { return findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly); }
    int stretch(QWidget* column) const
    {
        auto* row = static_cast<QBoxLayout*>(layout());
        return std::max(1, row->stretch(row->indexOf(column)));
    }
};

OnboardingShortcutSheet::OnboardingShortcutSheet(LatSettings::ModKey modKey, QWidget* parent)
    : QWidget(parent), m_modKey(modKey)
{
    installAccessibleFactory();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(lineSpacing);

    m_holdLine = new OnboardingHoldLine(this);
    m_holdLayout = new QHBoxLayout(m_holdLine);
    m_holdLayout->setContentsMargins(0, 0, 0, 0);
    m_holdLayout->setSpacing(6);
    m_holdLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_holdLayout->addWidget(new OnboardingPanelText(QStringLiteral("Hold"), holdFont(), LatTheme::panelMuted, 1, false),
                            0, Qt::AlignVCenter);
    m_holdLayout->addWidget(new OnboardingPanelText(QStringLiteral("then"), holdFont(), LatTheme::panelMuted, 1, false),
                            0, Qt::AlignVCenter);
    layout->addWidget(m_holdLine, 0, Qt::AlignLeft);

    auto* columns = new OnboardingSheetColumns(this);
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(columnSpacing);
    const QList<OnboardingShortcutReference::Row>& all = OnboardingShortcutReference::all();
    const qsizetype leftCount = (all.size() + 1) / 2;
    for (int c = 0; c < 2; ++c) {
        auto* column = new QWidget(columns);
        // The columns share the width by their stretch below, whatever their texts ask for.
        column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* lines = new QVBoxLayout(column);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(rowSpacing);
        const qsizetype from = c == 0 ? 0 : leftCount;
        const qsizetype to = c == 0 ? leftCount : all.size();
        for (qsizetype i = from; i < to; ++i) {
            auto* line = new OnboardingShortcutLine(all[i], modKey, column);
            m_lines[c] << line;
            lines->addWidget(line);
        }
        lines->addStretch(1);
        // Each column's share is its widest line: when both fit, each gets at least that.
        row->addWidget(column, std::max(1, lines->sizeHint().width()), Qt::AlignTop);
    }
    layout->addWidget(columns);

    fillHoldLine();
}

QList<OnboardingShortcutLine*> OnboardingShortcutSheet::lines(int column) const
{
    return column == 0 || column == 1 ? m_lines[column] : QList<OnboardingShortcutLine*>();
}

void OnboardingShortcutSheet::setModKey(LatSettings::ModKey modKey)
{
    if (modKey == m_modKey)
        return;
    m_modKey = modKey;
    fillHoldLine();
    for (const auto& column : m_lines)
        for (OnboardingShortcutLine* line : column)
            line->setModKey(modKey);
}

void OnboardingShortcutSheet::fillHoldLine()
{
    qDeleteAll(m_holdCaps);
    m_holdCaps.clear();
    // Between "Hold" and "then".
    int at = 1;
    for (const QString& glyph : glyphs(m_modKey)) {
        auto* cap = new OnboardingKeycap(glyph, holdCapSize, false, true, m_holdLine);
        m_holdCaps << cap;
        m_holdLayout->insertWidget(at++, cap, 0, Qt::AlignVCenter);
        // The layout would show it only on the next turn of the event loop.
        cap->show();
    }
    m_holdLine->setAccessibleName(holdSpokenText(m_modKey));
}

#include "OnboardingShortcutSheet.moc"
