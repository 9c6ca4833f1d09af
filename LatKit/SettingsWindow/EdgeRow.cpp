#include "SettingsWindow/EdgeRow.h"

#include "Core/Design/LatTheme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <limits>

EdgeRow::EdgeRow(const QString& title, const QString& symbol, LatSettingsBinding<qint64> value, QWidget* parent)
    : SettingsRow(title, {}, symbol, {}, nullptr, parent)
    , m_value(std::move(value))
    , m_field(new QLineEdit)
    , m_stepper(new LatStepper(0, ScreenEdges::maximum, 4, LatStepper::Metrics::compact))
{
    // A little tighter than a plain row, so the four edges read as one block.
    layout()->setContentsMargins(0, verticalPadding - verticalTrim, 0, verticalPadding - verticalTrim);

    m_field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_field->setFixedWidth(fieldWidth);
    m_field->setFont(LatTheme::sans(12, QFont::Normal));
    // No validator: "500" must reach the page, which clamps it, instead of being refused.
    m_field->setAccessibleName(title);
    m_stepper->setKeys(LatStepper::Keys::spinBox);
    m_stepper->setAccessibleName(title);
    auto* unit = new LatLabel(QStringLiteral("pt"), LatTheme::mono(11.5, QFont::Normal), LatTheme::muted);

    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    // The stepper's focus-ring room is part of the 8 before it.
    row->setSpacing(trailingSpacing);
    row->addWidget(m_field, 0, Qt::AlignVCenter);
    row->addWidget(unit, 0, Qt::AlignVCenter);
    row->addSpacing(-LatStepper::focusRingRoom);
    row->addWidget(m_stepper, 0, Qt::AlignVCenter);
    setTrailing(controls);

    connect(m_field, &QLineEdit::editingFinished, this, &EdgeRow::commitField);
    connect(m_stepper, &LatStepper::valueRequested, this, [this](qint64 next) {
        m_value.set(next);
        showValue(m_value.get());
    });
    showValue(m_value.get());
}

std::optional<qint64> EdgeRow::parse(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    qint64 value = locale.toLongLong(trimmed, &ok);
    if (ok)
        return value;
    value = trimmed.toLongLong(&ok);
    if (ok)
        return value;
    // A whole number too long for qint64 still says which end the user means.
    static const QRegularExpression longNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (longNumber.match(trimmed).hasMatch())
        return trimmed.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                                    : std::numeric_limits<qint64>::max();
    return std::nullopt;
}

void EdgeRow::commitField()
{
    // Leaving a field that wasn't edited (Tab through the rows) writes nothing.
    if (!m_field->isModified())
        return;
    if (const auto typed = parse(m_field->text(), locale()))
        m_value.set(*typed);
    // The binding's value, clamped or unchanged, replaces what was typed.
    showValue(m_value.get());
}

void EdgeRow::showValue(qint64 value)
{
    const qint64 shown = std::clamp(value, m_stepper->minimum(), m_stepper->maximum());
    m_field->setText(locale().toString(shown)); // also clears isModified()
    m_stepper->setValue(shown);
}

void EdgeRow::refresh()
{
    // What the user is typing stays until they commit it.
    if (m_field->hasFocus() && m_field->isModified()) {
        m_stepper->setValue(std::clamp(m_value.get(), m_stepper->minimum(), m_stepper->maximum()));
        return;
    }
    showValue(m_value.get());
}

void EdgeRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        refresh();
    SettingsRow::changeEvent(event);
}
