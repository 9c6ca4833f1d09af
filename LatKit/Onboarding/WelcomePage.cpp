#include "Onboarding/WelcomePage.h"

#include "Kit/LatViewKit.h"
#include "Onboarding/HowItWorksDemos.h"
#include "Onboarding/OnboardingDecorations.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingText.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

// MARK: - Panel pieces

OnboardingPanelRule::OnboardingPanelRule(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void OnboardingPanelRule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), LatTheme::panelLine);
}

namespace {

class CornerClip : public QObject
{
public:
    CornerClip(QWidget* content, qreal radius) : QObject(content), m_content(content), m_radius(radius)
    {
        content->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_content && event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    void apply()
    {
        if (m_content->size().isEmpty())
            return;
        const QPainterPath shape = LatTheme::continuousRect(QRectF(m_content->rect()), m_radius);
        m_content->setMask(QRegion(shape.toFillPolygon().toPolygon(), Qt::WindingFill));
    }

    QWidget* m_content;
    qreal m_radius;
};

// Draws the widget under (or fading in beneath) the fading picture of what it showed before.
class FadeEffect : public QGraphicsEffect
{
public:
    FadeEffect(const QPixmap& before, bool crossFade, QObject* parent)
        : QGraphicsEffect(parent), m_before(before), m_crossFade(crossFade)
    {}

    void setProgress(qreal progress)
    {
        m_progress = progress;
        update();
    }

    QPointer<QVariantAnimation> animation;

protected:
    void draw(QPainter* painter) override
    {
        const qreal p = m_progress;
        const qreal opacity = painter->opacity();
        if (p >= 1) {
            drawSource(painter);
            return;
        }
        // Both pictures through pixmaps: drawing on after drawSource() leaves the painter of a
        // widget source unusable.
        const qreal shown = m_crossFade ? p : 1;
        if (shown > 0) {
            QPoint offset;
            const QPixmap now = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
            painter->setOpacity(opacity * shown);
            painter->drawPixmap(offset, now);
        }
        if (!m_before.isNull()) {
            painter->setOpacity(opacity * (1 - p));
            painter->drawPixmap(sourceBoundingRect(Qt::LogicalCoordinates).topLeft(), m_before);
        }
        painter->setOpacity(opacity);
    }

private:
    QPixmap m_before;
    bool m_crossFade;
    qreal m_progress = 0;
};

} // namespace

void onboardingClipToCorners(QWidget* content, qreal radius) { new CornerClip(content, radius); }

namespace {

// Ends the fade under way, if any; false when another effect draws the widget.
bool endFade(QWidget* widget)
{
    QGraphicsEffect* current = widget->graphicsEffect();
    if (auto* running = dynamic_cast<FadeEffect*>(current)) {
        if (running->animation)
            running->animation->stop(); // stopped, not finished: the effect stays until removed
        widget->setGraphicsEffect(nullptr);
        return true;
    }
    return current == nullptr;
}

bool fadePlays(QWidget* widget) { return widget->isVisible() && !OnboardingMotion::reduceMotion(); }

void startFade(QWidget* widget, const QPixmap& before, bool crossFade)
{
    auto* effect = new FadeEffect(before, crossFade, widget);
    widget->setGraphicsEffect(effect);
    // The animation belongs to the widget, not the effect: the effect is deleted when the
    // animation ends, from inside its signal.
    auto* animation = new QVariantAnimation(widget);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    LatTheme::ease().applyTo(*animation, LatMotion::ReduceMotion::honour);
    effect->animation = animation;
    QPointer<FadeEffect> guard(effect);
    QObject::connect(animation, &QVariantAnimation::valueChanged, widget, [guard](const QVariant& value) {
        if (guard)
            guard->setProgress(value.toReal());
    });
    QObject::connect(animation, &QAbstractAnimation::finished, widget, [widget, guard] {
        if (guard && widget->graphicsEffect() == guard)
            widget->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void onboardingFadeChange(QWidget* widget, bool crossFade, const std::function<void()>& change)
{
    // The picture is taken without a fade drawing over it: a turn mid-fade starts from the new
    // look of the previous turn.
    const bool plays = endFade(widget) && fadePlays(widget);
    const QPixmap before = plays ? widget->grab() : QPixmap();
    change();
    if (plays)
        startFade(widget, before, crossFade);
}

void onboardingFadeIn(QWidget* widget)
{
    if (endFade(widget) && fadePlays(widget))
        startFade(widget, QPixmap(), true);
}

// MARK: - Strip panel

OnboardingStripPanel::OnboardingStripPanel(const QList<StripItem>& windows, int focus, int direction, qreal padding,
                                           const LatMotion* animation, qreal viewportRatio,
                                           const std::optional<QString>& status, QWidget* parent)
    : QWidget(parent), m_windows(windows), m_focus(focus), m_direction(direction), m_status(status)
{
    latPanel(this, cornerRadius);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(this);
    outer->addWidget(content);
    onboardingClipToCorners(content, cornerRadius);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    StripIllustration::Params params;
    params.windows = windows;
    params.focusedIndex = focus;
    params.padding = padding;
    params.viewportRatio = viewportRatio;
    params.detailed = true;
    params.showsViewport = true;
    params.centersFocus = false;
    m_strip = new StripIllustration(params, content);
    m_strip->setAnimation(animation);
    column->addSpacing(16);
    column->addWidget(m_strip, 1);
    column->addSpacing(12);
    column->addWidget(new OnboardingPanelRule(content));

    auto* row = new QWidget(content);
    row->setFixedHeight(statusHeight);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(14, 0, 14, 0);
    rowLayout->setSpacing(8);
    m_dot = new OnboardingStatusDot(OnboardingPanel::success, true, 6, row);
    m_statusLabel = new LatText(statusText(), statusFont(), LatTheme::panelMuted, row);
    rowLayout->addWidget(m_dot, 0, Qt::AlignVCenter);
    rowLayout->addWidget(m_statusLabel, 0, Qt::AlignVCenter);
    rowLayout->addStretch(1);
    auto* keys = new QHBoxLayout;
    keys->setSpacing(4);
    m_leftKey = new OnboardingKeycap(QStringLiteral("←"), keySize, direction < 0, true, row);
    m_rightKey = new OnboardingKeycap(QStringLiteral("→"), keySize, direction > 0, true, row);
    keys->addWidget(m_leftKey, 0, Qt::AlignVCenter);
    keys->addWidget(m_rightKey, 0, Qt::AlignVCenter);
    rowLayout->addLayout(keys);
    column->addWidget(row);
}

QString OnboardingStripPanel::countingStatus(int focus, int count)
{
    return QStringLiteral("Window %1 of %2").arg(focus + 1).arg(count);
}

QFont OnboardingStripPanel::statusFont()
{
    // Geist Mono: its digits are all one width, so the count never shifts the line.
    QFont font = LatTheme::mono(10.5, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return font;
}

QString OnboardingStripPanel::statusText() const
{
    return m_status ? *m_status : countingStatus(m_focus, int(m_windows.size()));
}

void OnboardingStripPanel::setFocusedIndex(int focus)
{
    if (focus == m_focus)
        return;
    m_focus = focus;
    m_strip->setFocusedIndex(focus);
    m_statusLabel->setText(statusText());
}

void OnboardingStripPanel::setDirection(int direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    lightKeys(true);
}

void OnboardingStripPanel::lightKeys(bool animate)
{
    const std::pair<OnboardingKeycap*, bool> wanted[] = {{m_leftKey, m_direction < 0}, {m_rightKey, m_direction > 0}};
    for (const auto& [key, lit] : wanted) {
        if (key->isLit() == lit)
            continue;
        if (animate)
            onboardingFadeChange(key, false, [key, lit] { key->setLit(lit); });
        else
            key->setLit(lit);
    }
}

// MARK: - Page

const QList<StripItem>& WelcomePage::windows()
{
    static const QList<StripItem> items{{0, 0.5, 0}, {1, 0.66, 1}, {2, 0.33, 2}, {3, 0.5, 3}, {4, 1.0, 4}, {5, 0.5, 5}};
    return items;
}

QStringList WelcomePage::notes()
{
    return {QStringLiteral("Every window keeps its size"), QStringLiteral("Keys, trackpad or wheel"),
            QStringLiteral("Rows for workspaces")};
}

WelcomePage::WelcomePage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new OnboardingHeader(OnboardingPage::welcome, QStringLiteral("Your windows, neatly in a row."),
                                    QStringLiteral("Every window gets its own column, side by side in a row. Open a "
                                                   "new one and it joins the row; the others keep their size and stay "
                                                   "in view."),
                                    34, this);
    layout->addWidget(m_header);

    m_meta = new OnboardingMeta(notes(), this);
    layout->addSpacing(14);
    layout->addWidget(m_meta, 0, Qt::AlignLeft);
    onboardingRise(m_meta, 0.45, 12, 1);

    m_panel = new OnboardingStripPanel(windows(), m_focus, m_direction, 7, &latSpring<700, 860>(), 0.56, std::nullopt,
                                       this);
    m_panel->setFixedHeight(panelHeight);
    layout->addSpacing(22);
    layout->addWidget(m_panel);
    onboardingRise(m_panel, 0.4, 40, 0.97);
    layout->addStretch(1);

    m_ticker = new OnboardingLoopTicker(this, tickMs, [this] { step(); });
}

QString WelcomePage::statusText() const { return m_panel->statusText(); }

void WelcomePage::step()
{
    if (OnboardingMotion::reduceMotion())
        return;
    const auto [focus, direction] = HowItWorksDemo::bounce(m_focus, m_direction, int(windows().size()));
    m_focus = focus;
    m_direction = direction;
    m_panel->setDirection(direction);
    m_panel->setFocusedIndex(focus);
}

QWidget* latWelcomeOnboardingPage() { return new WelcomePage; }
