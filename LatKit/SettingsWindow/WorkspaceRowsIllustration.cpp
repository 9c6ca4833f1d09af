/*
 * Draws the workspace rows picture and moves it between states. Each of the four rows keeps three
 * places (from, current, to), each a top edge and an opacity. setState works out every row's
 * target and either lands at once or runs one 0→1 animation whose every tick mixes from and to
 * into current. paintEvent reads only current, and land copies to into from and current, so a
 * later setState starts from wherever the picture ended. Hiding the widget while it moves stops
 * the animation and lands.
 */
#include "SettingsWindow/WorkspaceRowsIllustration.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessiblePicture.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatMockWindow.h"
#include "Kit/LatSurface.h"
#include "Platform/ReduceMotion.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

namespace {

QColor white(qreal alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }

bool motionAllowed() { return !LatReduceMotionService::shared().isOn(); }

void installAccessibleFactory()
{
    // The static local registers the accessible factory for this class name once, on the first
    // construction, however many pictures are built.
    static const LatAccessibleRegistration registration{
        {"WorkspaceRowsIllustration", latAccessiblePicture<>},
    };
}

} // namespace

WorkspaceRowsIllustration::WorkspaceRowsIllustration(QWidget* parent)
    : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setFixedSize(frameSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Each tick gives t between 0 and 1, shaped by the eased curve, and every row, shown or not,
    // is mixed linearly from its from place to its to place.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const qreal t = v.toReal();
        for (Row& row : m_rows) {
            row.current.y = row.from.y + (row.to.y - row.from.y) * t;
            row.current.opacity = row.from.opacity + (row.to.opacity - row.from.opacity) * t;
        }
        update();
    });
    // An eased curve may stop a hair short of its end; land on it exactly.
    connect(m_animation, &QVariantAnimation::finished, this, &WorkspaceRowsIllustration::land);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    // Places the rows for the default state (four rows, enabled) without motion, so the first
    // paint shows a finished picture rather than rows at 0.
    setState(m_count, m_enabled, false);
}

int WorkspaceRowsIllustration::rowsFor(qint64 count, bool enabled)
{
    if (!enabled)
        return 1;
    // Enabled counts are kept within 1…maximumRows: a stored 0 draws one row and 7 draws four.
    return int(std::clamp<qint64>(count, 1, maximumRows));
}

QString WorkspaceRowsIllustration::labelFor(qint64 count, bool enabled)
{
    return enabled ? QCoreApplication::translate("WorkspacesPage", "Workspace 1 / ") + QString::number(count)
                   : QCoreApplication::translate("WorkspacesPage", "One row");
}

QString WorkspaceRowsIllustration::extraFor(qint64 count, bool enabled)
{
    if (!enabled || count < 5)
        return {};
    // Only counts of 5 and more get the extra text: count 9 gives "+5", the workspaces beyond the
    // four rows drawn.
    return QStringLiteral("+") + QString::number(count - 4);
}

qreal WorkspaceRowsIllustration::tileWidth(int row, int tile)
{
    static constexpr qreal widths[] = {34, 26, 42, 30};
    // Each row uses the same four widths, rotated by its index: row 1 starts at 26 and row 2
    // starts at 42.
    return widths[(row + tile) % 4];
}

qreal WorkspaceRowsIllustration::rowHeight(int row) { return row == 0 ? 30 : 11; }

bool WorkspaceRowsIllustration::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

void WorkspaceRowsIllustration::setState(qint64 count, bool enabled, bool animated)
{
    m_count = count;
    m_enabled = enabled;
    const int rows = rowsFor(count, enabled);

    // Where the rows stand once it is done: stacked 6 apart, the stack centred below the
    // 14 kept free at the top.
    qreal stackHeight = rowSpacing * (rows - 1);
    for (int r = 0; r < rows; ++r)
        stackHeight += rowHeight(r);
    // Four rows: 3 × 6 + 30 + 11 + 11 + 11 = 81 high, so the first top is 14 + (120 − 14 − 81) / 2
    // = 26.5; one row: 14 + (106 − 30) / 2 = 52.
    qreal y = topInset + (frameSize.height() - topInset - stackHeight) / 2;
    std::array<qreal, maximumRows> tops{};
    // Tops are worked out for all four rows, hidden ones included, so a row that comes or goes has
    // a place to fade into or out of.
    for (int r = 0; r < maximumRows; ++r) {
        tops[size_t(r)] = y;
        y += rowHeight(r) + rowSpacing;
    }

    // Stopping first freezes current where the picture is now, so a move that is cut short
    // continues from its present position instead of jumping.
    m_animation->stop();
    const bool moving = animated && isVisible() && motionAllowed();
    for (int r = 0; r < maximumRows; ++r) {
        Row& row = m_rows[size_t(r)];
        const bool shown = r < rows;
        row.from = row.current;
        if (!moving) {
            row.to = {tops[size_t(r)], shown ? 1.0 : 0.0};
            continue;
        }
        if (shown) {
            // A row that isn't there yet comes down from 6 above its place.
            if (row.current.opacity <= 0)
                row.from.y = tops[size_t(r)] - slide;
            row.to = {tops[size_t(r)], 1};
        } else if (row.to.opacity > 0) {
            // It was staying; now it leaves upwards from where it is.
            row.to = {row.current.y - slide, 0};
        }
    }
    if (!moving) {
        land();
        return;
    }
    // The theme's ease sets the curve and duration on the animation before it runs from 0 to 1.
    LatTheme::ease().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->start();
}

void WorkspaceRowsIllustration::land()
{
    // Setting from as well as current keeps the next setState from mixing in a stale starting
    // place.
    for (Row& row : m_rows)
        row.from = row.current = row.to;
    update();
}

void WorkspaceRowsIllustration::hideEvent(QHideEvent* event)
{
    // Nothing runs while nobody sees it; it shows the end state when it comes back.
    if (isAnimating()) {
        m_animation->stop();
        land();
    }
    QWidget::hideEvent(event);
}

void WorkspaceRowsIllustration::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(frameSize));
    LatSurface::paintPanel(p, area, cornerRadius);
    // The panel is painted first, then everything after it is clipped to the same rounded shape,
    // so tiles pushed past the edge by the stagger are cut at the corners.
    p.setClipPath(LatTheme::continuousRect(area, cornerRadius));

    // Every row holds the same four widths, so the rows are equally wide.
    qreal rowWidth = tileSpacing * 3;
    // The row is 3 × 3 + 34 + 26 + 42 + 30 = 141 wide, so left is (184 − 141) / 2 = 21.5.
    for (int w = 0; w < 4; ++w)
        rowWidth += tileWidth(0, w);
    const qreal left = (area.width() - rowWidth) / 2;
    const bool dark = LatAppearance::shared().isDark();

    for (int r = 0; r < maximumRows; ++r) {
        const Place& place = m_rows[size_t(r)].current;
        if (place.opacity <= 0)
            continue;
        // The opacity is capped at 1 before painting.
        p.setOpacity(std::min<qreal>(place.opacity, 1));
        const qreal height = rowHeight(r);
        // Even rows are shifted 4 to the left and odd rows 10 to the right, so stacked rows
        // stagger.
        qreal x = left + (r % 2 == 0 ? -4 : 10);
        for (int w = 0; w < 4; ++w) {
            const QRectF tile(x, place.y, tileWidth(r, w), height);
            if (r == 0)
                LatMockWindow{w == 1 ? 1.0 : 0.0, w, 1, 0, false, LatTheme::panelAccent}.paint(p, tile, dark);
            else
                p.fillPath(LatTheme::continuousRect(tile, 2.5), white(0.16 - 0.025 * r));
            x += tile.width() + tileSpacing;
        }
        // The marker stands against the row's own place, not its shifted tiles.
        const qreal markerHeight = r == 0 ? 16 : 8;
        // The marker sits 14 left of the unshifted row start and is centred on the row: the front
        // row's starts (30 − 16) / 2 = 7 below its top.
        const QRectF marker(left - 14, place.y + (height - markerHeight) / 2, 2, markerHeight);
        p.fillPath(LatTheme::capsule(marker), r == 0 ? QColor(LatTheme::panelAccent) : white(0.2));
    }
    p.setOpacity(1);

    const QFont font = LatTheme::mono(8.5, QFont::Medium);
    const QFontMetricsF fm(font);
    p.setFont(font);
    // The text line runs across the top, 10 in from each side, one line of the mono font high.
    QRectF line(10, 9, area.width() - 20, fm.height());
    const QString extra = extraFor(m_count, m_enabled);
    if (!extra.isEmpty()) {
        p.setPen(QColor(LatTheme::panelAccent));
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, extra);
        // The extra text is drawn first at the right; the line is then shortened by its width plus
        // 6, so the elided label never runs into it.
        line.setRight(line.right() - fm.horizontalAdvance(extra) - 6);
    }
    p.setPen(QColor(LatTheme::panelMuted));
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(labelFor(m_count, m_enabled), Qt::ElideRight, line.width()));
}
