/*
 * Builds one recap cell, a label stacked over a value, and keeps the value's accessible name in
 * spoken form.
 */
#include "Onboarding/DoneRecapCell.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatLabel.h"
#include "Onboarding/OnboardingSpokenText.h"

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QFont valueFont()
{
    QFont font = LatTheme::sans(15, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    return font;
}

} // namespace

DoneRecapCell::DoneRecapCell(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_label(new LatLabel(label, LatTheme::sans(11, QFont::Medium), LatTheme::muted, this))
    , m_value(new LatLabel(value, valueFont(), LatTheme::ink, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(4);
    layout->addWidget(m_label);
    layout->addWidget(m_value);
    // An ignored width means the length of the text never widens a cell, so the four cells keep
    // equal shares of the row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void DoneRecapCell::setValue(const QString& value)
{
    m_value->setText(value);
    // The accessible name is reset on every value change, so it never lags the shown text.
    m_value->setAccessibleName(onboardingSpokenText(value));
}
