/*
 * Lays out and paints a row of notes with separators. pieces() does the layout from the current
 * font and height, and both sizeHint and paintEvent call it, so the size asked for and the text
 * drawn come from one computation. The accessible text joins the notes with ", " and leaves the
 * separators out.
 */
#include "Onboarding/OnboardingMeta.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatPaint.h"
#include "Onboarding/OnboardingDecorationAccessible.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cmath>

namespace {

// The notes row: one text, no children.
class MetaAccessible : public OnboardingDecorationAccessible
{
public:
    explicit MetaAccessible(OnboardingMeta* meta)
        : OnboardingDecorationAccessible(meta, QAccessible::StaticText,
                                         [meta] { return meta->items().join(QStringLiteral(", ")); })
    {}
    // No children, so a screen reader meets only the one joined text.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"OnboardingMeta", latAccessible<MetaAccessible, OnboardingMeta>},
    };
}

} // namespace

OnboardingMeta::OnboardingMeta(const QStringList& items, QWidget* parent) : QWidget(parent), m_items(items)
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(textFont());
    latRepaintOnAppearanceChange(this);
}

QFont OnboardingMeta::textFont() { return LatTheme::sans(12.5, QFont::Normal); }

QList<OnboardingMeta::Piece> OnboardingMeta::pieces() const
{
    const QFontMetricsF fm(font());
    QList<Piece> out;
    qreal x = 0;
    const qreal top = (height() - fm.height()) / 2;
    auto add = [&](const QString& text, bool separator) {
        // Spacing goes before every piece but the first: notes "A", "B" give A, 8, ·, 8, B.
        if (!out.isEmpty())
            x += spacing;
        const qreal width = fm.horizontalAdvance(text);
        // Clamped at 0, so a widget shorter than a line draws from its top.
        out.append({text, separator, QRectF(x, std::max(top, 0.0), width, fm.height())});
        x += width;
    };
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (i > 0)
            add(QStringLiteral("·"), true);
        add(m_items[i], false);
    }
    return out;
}

QSize OnboardingMeta::sizeHint() const
{
    // No notes: pieces() would be empty and last() unusable, so 0 × 0 here.
    if (m_items.isEmpty())
        return {0, 0};
    const QList<Piece> laid = pieces();
    // The width is the right edge of the last piece, rounded up; the height is one line.
    return {int(std::ceil(laid.last().rect.right())), int(std::ceil(QFontMetricsF(font()).height()))};
}

void OnboardingMeta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    const QColor muted = LatTheme::muted;
    for (const Piece& piece : pieces()) {
        p.setPen(piece.separator ? latWithOpacity(muted, 0.6) : muted);
        p.drawText(piece.rect.adjusted(0, 0, 1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece.text);
    }
}
