#include "Onboarding/OnboardingShortcutSheet.h"

#include "Base/LatText.h"

#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRegistration.h"

#include "Core/Design/LatTheme.h"
#include "Onboarding/OnboardingDecorations.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

const QList<OnboardingShortcutReference::Row>& OnboardingShortcutReference::all()
{
    static const QList<Row> rows{
        {QStringLiteral("Focus"), {QStringLiteral("←"), QStringLiteral("→")}},
        {QStringLiteral("Move"), {QStringLiteral("⇧"), QStringLiteral("←"), QStringLiteral("→")}},
        {QStringLiteral("Width"), {QStringLiteral("R")}},
        {QStringLiteral("Fill"), {QStringLiteral("F")}},
        {QStringLiteral("Centre"), {QStringLiteral("C")}},
        {QStringLiteral("Float"), {QStringLiteral("T")}},
        {QStringLiteral("Tabs"), {QStringLiteral("⇧"), QStringLiteral("T")}},
        {QStringLiteral("Stack left / right"), {QStringLiteral("["), QStringLiteral("]")}},
        {QStringLiteral("Pop out left / right"), {QStringLiteral("⇧"), QStringLiteral("["), QStringLiteral("]")}},
        {QStringLiteral("Other display"), {QStringLiteral("N")}},
        {QStringLiteral("Workspaces"), {QStringLiteral("1–9")}},
    };
    return rows;
}

namespace {

// The glyphs of a modifier set's symbol, one string each.
QStringList glyphs(LatSettings::ModKey modKey) { return latGraphemes(modKey.symbol()); }

QString holdSpokenText(LatSettings::ModKey modKey)
{
    return QStringLiteral("Hold %1 then").arg(onboardingSpokenKeys(glyphs(modKey)));
}

// A one-line text in a fixed panel colour; `elides`: it may be given less than its width and
// is then cut with "…".
class PanelText : public QWidget
{
public:
    PanelText(const QString& text, const QFont& font, const LatColor& color, qreal opacity, bool elides,
              QWidget* parent = nullptr)
        : QWidget(parent), m_text(text), m_color(color), m_opacity(opacity), m_elides(elides)
    {
        setFont(font);
        setSizePolicy(elides ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QString shownText() const
    {
        return m_elides ? QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, width() + 0.5) : m_text;
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        return {int(std::ceil(fm.horizontalAdvance(m_text))), int(std::ceil(fm.height()))};
    }
    QSize minimumSizeHint() const override { return m_elides ? QSize(0, sizeHint().height()) : sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        QColor color = m_color;
        color.setAlphaF(float(color.alphaF() * m_opacity));
        p.setPen(color);
        p.drawText(QRectF(rect()).adjusted(0, 0, 1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   shownText());
    }

private:
    QString m_text;
    LatColor m_color;
    qreal m_opacity;
    bool m_elides;
};

QFont holdFont() { return LatTheme::mono(9.5, QFont::Medium); }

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

namespace {

// The sheet's lines and its first line each read as one text, without their caps.
class SheetTextAccessible : public LatAccessibleLeaf
{
public:
    explicit SheetTextAccessible(QWidget* widget) : LatAccessibleLeaf(widget, QAccessible::StaticText) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        return s;
    }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"OnboardingShortcutLine", latAccessible<SheetTextAccessible>},
        {"OnboardingHoldLine", latAccessible<SheetTextAccessible>},
    };
}

} // namespace

// Line

OnboardingShortcutLine::OnboardingShortcutLine(const OnboardingShortcutReference::Row& row, LatSettings::ModKey modKey,
                                               QWidget* parent)
    : QWidget(parent), m_row(row), m_modKey(modKey)
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    m_label = new PanelText(row.label, labelFont(), LatTheme::panelInk, 0.82, true, this);
    layout->addWidget(m_label, 0, Qt::AlignVCenter);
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

QString OnboardingShortcutLine::shownLabel() const { return static_cast<PanelText*>(m_label)->shownText(); }

QString OnboardingShortcutLine::spokenText(const OnboardingShortcutReference::Row& row, LatSettings::ModKey modKey)
{
    return row.label + QStringLiteral(": ") + onboardingSpokenKeys(glyphs(modKey) + row.keys);
}

// Sheet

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
    m_holdLayout->addWidget(new PanelText(QStringLiteral("Hold"), holdFont(), LatTheme::panelMuted, 1, false), 0,
                            Qt::AlignVCenter);
    m_holdLayout->addWidget(new PanelText(QStringLiteral("then"), holdFont(), LatTheme::panelMuted, 1, false), 0,
                            Qt::AlignVCenter);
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
