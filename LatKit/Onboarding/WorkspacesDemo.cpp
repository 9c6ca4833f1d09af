/*
 * Shows three workspace rows stacked vertically, each a numbered badge beside a small strip of
 * windows. The current row is drawn at full opacity and size, with its first window focused and
 * its viewport shown; the others fade to 0.4 and shrink to 0.96. A ticker calls step() every
 * stepInterval, which moves to the next row cyclically and calls showRow(). showRow() stores each
 * row's present emphasis as m_from and its target as m_to. One progress animation then moves all
 * rows together, and each step passes the emphasis to every row's badge and RowEffect.
 */
#include "Onboarding/WorkspacesDemo.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatPaint.h"
#include "Kit/LatSurface.h"
#include "Onboarding/HowItWorksDemo.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/StripIllustration.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>

namespace {

// The mock-panel colours are fixed: the same in both appearances.
const QColor panelAccent = LatTheme::panelAccent.resolve(false);

// The badge's text colour at full emphasis, against the accent fill.
const QColor badgeInk = QColor::fromRgb(0x141413);

qreal lerp(qreal from, qreal to, qreal t) { return from + (to - from) * t; }

} // namespace

namespace {

// The workspace number: Geist Mono 11 on a rounded square, accent for the current row. A
// label, so a screen reader reads the number.
class WorkspaceBadge : public QLabel
{
public:
    // Numbers shown are 1-based: row index 0 shows "1".
    WorkspaceBadge(int number, QWidget* parent) : QLabel(QString::asprintf("%lld", qlonglong(number)), parent)
    {
        setFixedSize(22, 22);
        setFont(LatTheme::mono(11, QFont::Medium));
    }

    // Set by WorkspaceRow from 0 (plain) to 1 (accent); clamped when painted.
    qreal emphasis = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF rect(0, 0, 22, 22);
        const qreal e = std::clamp(emphasis, 0.0, 1.0);
        // Fill and text blend from the plain look to the accent look by e.
        LatSurface::fill(painter, rect, 6, LatTheme::mix(latWhite(0.08), panelAccent, e));
        painter.setFont(font());
        painter.setPen(LatTheme::mix(LatTheme::panelMuted, badgeInk, e));
        painter.drawText(rect, Qt::AlignCenter, text());
    }
};

// Draws its row faded and shrunk about the centre while it isn't the current one.
class RowEffect : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    void set(qreal opacity, qreal scale)
    {
        // An unchanged pair skips the repaint.
        if (opacity == m_opacity && scale == m_scale)
            return;
        m_opacity = opacity;
        m_scale = scale;
        // The current row paints as it is. (Drawing the source straight through also lands
        // in the wrong place when the window is rendered into a picture.)
        setEnabled(m_opacity < 1 || m_scale != 1);
        update();
    }

protected:
    void draw(QPainter* painter) override
    {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        // With no pixmap nothing is drawn for the row.
        if (pixmap.isNull())
            return;
        // Scaling about the source's centre shrinks both sides alike: at 0.96 a 500-wide row loses
        // 10 on each side.
        const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
        painter->save();
        // Multiplied into the painter's own opacity, so a faded parent fades the row further.
        painter->setOpacity(painter->opacity() * std::clamp(m_opacity, 0.0, 1.0));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(centre);
        painter->scale(m_scale, m_scale);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal m_opacity = 1;
    qreal m_scale = 1;
};

} // namespace

// One workspace: a badge and a strip side by side at rowHeight, drawn through a RowEffect.
class WorkspaceRow : public QWidget
{
public:
    WorkspaceRow(int index, const QList<double>& widths, QWidget* parent)
        : QWidget(parent), badge(new WorkspaceBadge(index + 1, this)), effect(new RowEffect(this))
    {
        StripIllustration::Params params;
        for (int j = 0; j < widths.size(); ++j)
            params.windows.append({j, widths[j], 2 * index + j});
        // Rows start unfocused and without a viewport; showRow() turns these on for the current
        // row.
        params.focusedIndex = -1;
        params.padding = 4;
        params.viewportRatio = 0.72;
        params.detailed = false;
        params.showsViewport = false;
        params.centersFocus = false;
        strip = new StripIllustration(params, this);
        strip->setFixedHeight(int(WorkspacesDemo::rowHeight));

        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        layout->addWidget(badge, 0, Qt::AlignVCenter);
        layout->addWidget(strip, 1);
        setFixedHeight(int(WorkspacesDemo::rowHeight));
        setGraphicsEffect(effect);
    }

    void setEmphasis(qreal e)
    {
        badge->emphasis = e;
        badge->update();
        // Emphasis 0 gives opacity 0.4 and scale 0.96; 0.5 gives 0.7 and 0.98.
        effect->set(lerp(0.4, 1.0, e), lerp(0.96, 1.0, e));
    }

    WorkspaceBadge* badge;
    RowEffect* effect;
    StripIllustration* strip = nullptr;
};

const QList<QList<double>>& WorkspacesDemo::rows()
{
    // Three workspaces of three, three and two windows.
    static const QList<QList<double>> values{{0.5, 0.5, 0.66}, {0.66, 0.33, 0.5}, {1.0, 0.5}};
    return values;
}

WorkspacesDemo::WorkspacesDemo(QWidget* parent)
    : QWidget(parent)
    , m_animation(HowItWorksDemo::progressAnimation(this))
    , m_ticker(new OnboardingLoopTicker(this, stepInterval, [this] { step(); }))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(int(spacing));
    // Stretches above and below centre the rows vertically.
    layout->addStretch(1);
    for (int i = 0; i < rows().size(); ++i) {
        auto* row = new WorkspaceRow(i, rows()[i], this);
        m_rows.append(row);
        layout->addWidget(row);
    }
    layout->addStretch(1);
    // Sized before any call to emphasis(), which indexes both lists.
    m_from = m_to = QList<qreal>(m_rows.size(), 0);

    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toReal();
        for (int i = 0; i < m_rows.size(); ++i)
            m_rows[i]->setEmphasis(emphasis(i));
    });
    // Row 0 becomes current at once, at progress 1.
    showRow(false);
}

StripIllustration* WorkspacesDemo::strip(int row) const
{
    // An index outside the rows gives null.
    return row >= 0 && row < m_rows.size() ? m_rows[row]->strip : nullptr;
}

qreal WorkspacesDemo::emphasis(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return 0;
    // A row going from 1 to 0 at progress 0.25 is at 0.75.
    return lerp(m_from[row], m_to[row], m_progress);
}

// Kept within 0 to 1 for out-of-range emphasis.
qreal WorkspacesDemo::rowOpacity(int row) const { return std::clamp(lerp(0.4, 1.0, emphasis(row)), 0.0, 1.0); }

qreal WorkspacesDemo::rowScale(int row) const { return lerp(0.96, 1.0, emphasis(row)); }

bool WorkspacesDemo::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

void WorkspacesDemo::step()
{
    // Wraps from the last row back to row 0.
    m_row = (m_row + 1) % rowCount();
    // A hidden demo or reduce motion switches rows at once.
    showRow(isVisible() && !OnboardingMotion::reduceMotion());
}

void WorkspacesDemo::showRow(bool animate)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const bool current = i == m_row;
        // Read before the progress is reset, so a transition cut short goes on from where each row
        // is drawn.
        m_from[i] = emphasis(i);
        m_to[i] = current ? 1 : 0;
        StripIllustration* s = m_rows[i]->strip;
        StripIllustration::Params params = s->params();
        params.focusedIndex = current ? 0 : -1;
        params.showsViewport = current;
        s->setParams(params);
    }
    // Stopped before the progress is set, so a running animation can't write over it.
    m_animation->stop();
    if (animate) {
        m_progress = 0;
        OnboardingMotion::demo().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
        m_animation->start();
    } else {
        // With no animation the rows land on their targets.
        m_progress = 1;
    }
    // Pushes the starting emphasis to the rows now: 0 progress for an animation, the final state
    // otherwise.
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setEmphasis(emphasis(i));
}
