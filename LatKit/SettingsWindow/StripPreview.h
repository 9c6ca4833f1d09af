#pragma once

#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettings.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <array>
#include <chrono>

class QPainter;
class QTimer;
class QVariantAnimation;
class LatStatusDot;

class StripPreview : public QWidget
{
    Q_OBJECT
public:
    // What the preview shows; the page fills it from the settings.
    struct Settings
    {
        double defaultWidth = 0.5; // width of new windows, in screen widths
        LatSettings::PaddingPreset padding = LatSettings::PaddingPreset::comfy;
        bool autoCenter = false;
        LatSettings::AnimationSpeed animation = LatSettings::AnimationSpeed::smooth;
        bool dimInactive = false;
        bool focusBorder = false;
        bool animates = true;

        // The preview's values from the stored settings (outline off, animation on), the
        // width checked as the engine gets it.
        static Settings from(const LatSettings& settings);
        friend bool operator==(const Settings&, const Settings&) = default;
    };

    // A column in screen widths (1.0 is the mock screen's width).
    struct Column
    {
        double x = 0;
        double width = 0;
        friend bool operator==(const Column&, const Column&) = default;
    };

    // What a step changes.
    struct StepState
    {
        int focused = 1;
        int step = 1;
        double viewportX = 0;
        friend bool operator==(const StepState&, const StepState&) = default;
    };

    static constexpr int columnCount = 6;
    static constexpr std::chrono::milliseconds stepInterval{2200};
    static constexpr qreal panelHeight = 232;
    static constexpr qreal panelCornerRadius = 18;

    explicit StripPreview(QWidget* parent = nullptr);
    explicit StripPreview(const Settings& settings, QWidget* parent = nullptr);
    ~StripPreview() override;

    // New values keep the focus, the step direction and the screen's position; changes ease
    // (or spring) from what is shown.
    void setSettings(const Settings& settings);
    const Settings& settings() const { return m_settings; }

    // The arithmetic, pure.

    // Widths 0.5, w, 0.33, w, 0.66, 0.5 edge to edge from 0.
    static QList<Column> layout(double defaultWidth);
    // The screen's left edge in screen widths for the focus: centred on the focused column
    // (unlimited), or moved from `viewportX` just enough to show it (never below 0).
    static double viewportOffset(const QList<Column>& columns, int focused, bool autoCenter, double viewportX);
    // One step of the focus: bouncing between 0 and 5, remembering the screen as shown.
    static StepState advanced(const StepState& state, const QList<Column>& columns, bool autoCenter);
    // "New ½ · comfy · smooth".
    static QString summary(double defaultWidth, LatSettings::PaddingPreset padding,
                           LatSettings::AnimationSpeed animation);
    // A stored width as shown and used: a number that is no number is the default, the rest
    // is kept within 0.1..1.
    static double shownWidth(double defaultWidth);
    // The gap between windows and around them.
    static qreal gap(LatSettings::PaddingPreset padding);
    // The mock screen for a strip of `available` points: min(0.56 W, 340) wide, min(0.6 of
    // that, H - 34) high (never below 0).
    static QSizeF screenSize(QSizeF available);
    // A window on the screen frame (before the screen's shift): the column inset by the gap,
    // never narrower or lower than 4.
    static QRectF windowRect(const Column& column, QSizeF screen, qreal gap);
    // `from` turned `amount` (0..1) of the way into `to`, pixel by pixel: both premultiplied,
    // of one size (a window's pictures at two focus amounts).
    static QImage crossFade(const QImage& from, const QImage& to, qreal amount);

    // State.

    int focused() const { return m_state.focused; }
    int step() const { return m_state.step; }
    double viewportX() const { return m_state.viewportX; }
    StepState state() const { return m_state; }
    // The screen's left edge as drawn now, in screen widths.
    double shownOffset() const;
    // The step timer runs (shown, animating, reduce motion off).
    bool isStepping() const;
    // A spring or ease is under way.
    bool isAnimating() const;
    // Where the header, the screen and the minimap are, for the current size.
    QRectF headerRect() const;
    QRectF screenRect() const;
    QRectF minimapRect() const;
    // What the strip draws on (the row, its shadows and the minimap): the part a step repaints.
    QRect stripContentRect() const;
    LatStatusDot* dot() const { return m_dot; }
    // Only for tests and benchmarks: a shorter step.
    void setStepInterval(int ms);

    QSize sizeHint() const override;

public slots:
    // One timer step: does nothing while not animating or under reduce motion.
    void advance();

signals:
    void stepped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Tween
    {
        double from = 0;
        double to = 0;
        double at(qreal progress) const { return from + (to - from) * progress; }
    };

    void updateTimer();
    void retargetOffset();
    void easeTo(const Settings& settings);
    void settleAll();
    void placeDot();
    void placeStripArea();
    // Repaints the strip's part: its own opaque child when it has one, else this area.
    void updateStrip();
    // Draws the part `requested` (this view's coordinates) of the strip from its picture,
    // over the panel's colour when `opaque`.
    void paintStripArea(QPainter& painter, const QRect& requested, bool opaque);
    qreal focusOf(int index) const;
    qreal stripTop() const;
    void paintStrip(QPainter& painter);

    friend class StripArea;

    Settings m_settings;
    StepState m_state;
    QTimer* m_timer;
    LatStatusDot* m_dot;
    QWidget* m_stripArea; // the strip, drawn opaque over the panel: nothing beneath repaints with it

    // Springs: the screen's shift and the focus.
    QVariantAnimation* m_offsetAnimation;
    QVariantAnimation* m_focusAnimation;
    Tween m_offset;
    int m_focusFrom = 1;
    qreal m_offsetProgress = 1;
    qreal m_focusProgress = 1;

    // The ease: width, gap, dimming and outline.
    QVariantAnimation* m_easeAnimation;
    Tween m_width, m_gap, m_dim, m_outline;
    qreal m_easeProgress = 1;

    // What the strip's picture was drawn for: it is drawn again only when one of these moves.
    struct StripKey
    {
        QSize size;
        qreal dpr = 0;
        bool dark = false;
        double width = 0, gap = 0, dim = 0, outline = 0, offset = 0;
        int focusFrom = 0, focused = 0;
        qreal focusProgress = 0;
        friend bool operator==(const StripKey&, const StripKey&) = default;
    };
    void updateIfMoved();
    std::array<int, 2> m_shownMotion{}; // the row's pixel and the focus's colour step last asked to draw
    QImage m_stripPicture;
    StripKey m_stripKey;
    QImage m_layer;
    QImage m_screenLayer;
    QPainterPath m_screenCorners;
    QHash<QList<int>, QImage> m_windowImages;
};
