#include "SettingsWindow/WorkspacesPage.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatFonts.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibility.h"
#include "Kit/LatMockWindow.h"
#include "Kit/LatSurface.h"
#include "Kit/LatSymbols.h"
#include "Platform/ReduceMotion.h"
#include "SettingsWindow/SettingsDivider.h"
#include "SettingsWindow/SettingsGroup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace {

QColor white(qreal alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }

bool motionAllowed() { return !LatReduceMotionService::shared().isOn(); }

// Accessibility

// Drawn only: a screen reader passes it by.
class IllustrationAccessible : public QAccessibleWidget
{
public:
    explicit IllustrationAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"WorkspaceRowsIllustration", latAccessible<IllustrationAccessible>},
    };
}

} // namespace

// Illustration

WorkspaceRowsIllustration::WorkspaceRowsIllustration(QWidget* parent)
    : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setFixedSize(frameSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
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
    setState(m_count, m_enabled, false);
}

int WorkspaceRowsIllustration::rowsFor(qint64 count, bool enabled)
{
    if (!enabled)
        return 1;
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
    return QStringLiteral("+") + QString::number(count - 4);
}

qreal WorkspaceRowsIllustration::tileWidth(int row, int tile)
{
    static constexpr qreal widths[] = {34, 26, 42, 30};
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
    qreal y = topInset + (frameSize.height() - topInset - stackHeight) / 2;
    std::array<qreal, maximumRows> tops{};
    for (int r = 0; r < maximumRows; ++r) {
        tops[size_t(r)] = y;
        y += rowHeight(r) + rowSpacing;
    }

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
    LatTheme::ease().applyTo(*m_animation, LatMotion::ReduceMotion::honour);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->start();
}

void WorkspaceRowsIllustration::land()
{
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
    p.setClipPath(LatTheme::continuousRect(area, cornerRadius));

    // Every row holds the same four widths, so the rows are equally wide.
    qreal rowWidth = tileSpacing * 3;
    for (int w = 0; w < 4; ++w)
        rowWidth += tileWidth(0, w);
    const qreal left = (area.width() - rowWidth) / 2;
    const bool dark = LatAppearance::shared().isDark();

    for (int r = 0; r < maximumRows; ++r) {
        const Place& place = m_rows[size_t(r)].current;
        if (place.opacity <= 0)
            continue;
        p.setOpacity(std::min<qreal>(place.opacity, 1));
        const qreal height = rowHeight(r);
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
        const QRectF marker(left - 14, place.y + (height - markerHeight) / 2, 2, markerHeight);
        p.fillPath(LatTheme::capsule(marker), r == 0 ? QColor(LatTheme::panelAccent) : white(0.2));
    }
    p.setOpacity(1);

    const QFont font = LatTheme::mono(8.5, QFont::Medium);
    const QFontMetricsF fm(font);
    p.setFont(font);
    QRectF line(10, 9, area.width() - 20, fm.height());
    const QString extra = extraFor(m_count, m_enabled);
    if (!extra.isEmpty()) {
        p.setPen(QColor(LatTheme::panelAccent));
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, extra);
        line.setRight(line.right() - fm.horizontalAdvance(extra) - 6);
    }
    p.setPen(QColor(LatTheme::panelMuted));
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(labelFor(m_count, m_enabled), Qt::ElideRight, line.width()));
}

// Page

QString WorkspacesPage::bodyText(LatSettings::ModKey modKey, qint64 count)
{
    return tr("Each workspace is its own row of windows, stacked one above the other. Jump between them with ")
           + modKey.symbol() + QStringLiteral(" 1\u2026") + QString::number(count)
           + tr(", and add \u21E7 to take the focused window along. They live inside one macOS Space, so switching "
                "is instant.");
}

WorkspacesPage::WorkspacesPage(QWidget* parent) : SettingsPage(SettingsSection::workspaces, Scrolls::yes, parent)
{
    LatSettingsStore& store = LatSettingsStore::shared();

    // Intro card: the picture beside the title and body.
    auto* card = new QWidget;
    auto* cardLayout = new QHBoxLayout(card);
    cardLayout->setContentsMargins(12, 12, 12, 12);
    cardLayout->setSpacing(20);
    m_illustration = new WorkspaceRowsIllustration;
    cardLayout->addWidget(m_illustration, 0, Qt::AlignVCenter);
    QFont titleFont = LatTheme::sans(16, QFont::Medium);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    m_title = new LatLabel(tr("A row per task"), titleFont, LatTheme::ink);
    m_body = new LatLabel({}, LatTheme::sans(12.5, QFont::Normal), LatTheme::muted);
    m_body->setLineSpacing(2.5);
    auto* texts = new QWidget;
    auto* textsLayout = new QVBoxLayout(texts);
    textsLayout->setContentsMargins(0, 0, 0, 0);
    textsLayout->setSpacing(8);
    textsLayout->addStretch(1);
    textsLayout->addWidget(m_title);
    textsLayout->addWidget(m_body);
    textsLayout->addStretch(1);
    cardLayout->addWidget(texts, 1);
    latCard(card, 18);
    addContent(card);

    // The group.
    auto* group = new SettingsGroup(tr("Workspaces"));
    m_enabledRow = new SettingsToggleRow(tr("Virtual workspaces"), tr("Stack several rows on each display"),
                                         QStringLiteral("square.stack.3d.up"));
    m_enabledRow->bind(store.binding(&LatSettings::virtualWorkspacesEnabled));

    m_countText = new LatLabel({}, LatTheme::mono(14, QFont::Medium), LatTheme::ink);
    m_countText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_countText->setMinimumWidth(18);
    m_stepper = new LatStepper(countMinimum, countMaximum);
    m_stepper->setAccessibleName(tr("Number of workspaces"));
    m_stepper->setAccessibleDescription(tr("Rows you can reach with the workspace shortcuts"));
    auto* countControls = new QWidget;
    auto* countLayout = new QHBoxLayout(countControls);
    countLayout->setContentsMargins(0, 0, 0, 0);
    countLayout->setSpacing(10);
    countLayout->addWidget(m_countText, 0, Qt::AlignVCenter);
    countLayout->addWidget(m_stepper, 0, Qt::AlignVCenter);
    m_countRow = new SettingsRow(tr("Number of workspaces"), tr("Rows you can reach with the workspace shortcuts"),
                                 QStringLiteral("number"), {}, countControls);

    m_autoCreateRow = new SettingsToggleRow(tr("Create workspaces automatically"),
                                            tr("Moving past the last workspace adds a new one"),
                                            QStringLiteral("plus.square.on.square"));
    m_autoCreateRow->bind(store.binding(&LatSettings::createWorkspacesAutomatically));

    m_block = new QWidget;
    auto* blockLayout = new QVBoxLayout(m_block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(0);
    blockLayout->addWidget(m_countRow);
    blockLayout->addWidget(new SettingsDivider);
    blockLayout->addWidget(m_autoCreateRow);
    group->addRows({m_enabledRow, m_block});
    addContent(group);

    connect(m_stepper, &LatStepper::valueRequested, this, [](qint64 count) {
        LatSettingsStore::shared().update([&](LatSettings& s) { s.virtualWorkspaceCount = count; });
    });
    m_blockFade = new SettingsDisabledFade(m_block);
    connect(&store, &LatSettingsStore::settingsChanged, this, &WorkspacesPage::refresh);
    refresh();
}

qreal WorkspacesPage::blockOpacity() const { return m_blockFade->opacity(); }

void WorkspacesPage::refresh()
{
    const LatSettings& s = LatSettingsStore::shared().settings();
    // Moves only while the page is on screen; a page being built starts in place.
    const bool animated = isVisible();
    const qint64 count = s.virtualWorkspaceCount;
    const bool enabled = s.virtualWorkspacesEnabled;

    m_body->setText(bodyText(s.modKey, count));
    m_countText->setText(QString::number(count));
    m_stepper->setValue(count);
    if (count != m_illustration->count() || enabled != m_illustration->workspacesEnabled())
        m_illustration->setState(count, enabled, animated);
    m_blockFade->setDimmed(!enabled, animated);
}

QWidget* latWorkspacesPage() { return new WorkspacesPage; }
