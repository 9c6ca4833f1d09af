#pragma once

// The pictures of the onboarding pages' mock-ups: key caps, the status dot that pulses, the
// check mark that draws itself, a row of short notes, the fixed colours of the dark panels,
// window-control dots, a mock window and the onboarding's logo mark. None takes focus.

#include "Core/Design/LatTheme.h"
#include "Kit/LatStatusDot.h"

#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QVariantAnimation;

// The fixed colours of the mock panels, the same in both appearances; their accent is
// LatTheme::panelAccent.
namespace OnboardingPanel {
inline constexpr LatColor window{0x242322, 1, 0x242322, 1};
inline constexpr LatColor windowBar{0x2E2D2B, 1, 0x2E2D2B, 1};
inline constexpr LatColor raised{0xFFFFFF, 0.06, 0xFFFFFF, 0.06};
inline constexpr LatColor success{0x5DBB84, 1, 0x5DBB84, 1};
} // namespace OnboardingPanel

// The words a screen reader should say for a row of key-cap legends: glyphs by name ("⌥" is
// "Option", "←" "Left Arrow") and a range "1–9" as "1 to 9".
QString onboardingSpokenKeys(const QStringList& legends);

// A text as a screen reader should say it when the eye sees key glyphs and signs in it: each
// key glyph by its name, set apart by spaces ("Hold ⌃⌥ and press ← or →" is "Hold Control
// Option and press Left Arrow or Right Arrow", "⌥1–9" "Option 1 to 9"), a range of two
// digits with "to", "½" and "⅔" as "half" and "two thirds" (capitalised at the start), and a
// middle dot between two parts as a comma. What is drawn keeps the glyphs; this is only for the
// accessible name, description or value.
QString onboardingSpokenText(const QString& text);

// A key cap of side s = `size`: a rounded face (radius 0.25 s) with a 1-pixel edge, standing on
// a base of the same shape that shows d = max(0.045 s, 1) below it; lit, the face sits pressed
// down on the base. The legend is centred: the eight modifier and arrow glyphs in the system
// font at 0.5 s, anything else in Geist Mono 0.43 s medium, with 0.26 s on each side when it
// has more than one character; the face is at least s × s. On a dark mock panel (`onPanel`)
// its colours are the panel's. It has no animation of its own. To a screen reader a StaticText
// saying the key's name.
class OnboardingKeycap : public QWidget
{
    Q_OBJECT
public:
    OnboardingKeycap(const QString& legend, qreal size, bool isLit = false, bool onPanel = false,
                     QWidget* parent = nullptr);

    QString legend() const { return m_legend; }
    qreal keySize() const { return m_size; }
    bool isLit() const { return m_lit; }
    void setLit(bool lit);
    bool isOnPanel() const { return m_onPanel; }

    // The legends drawn in the system font: the kit's eight glyphs (LatComboKeycap::symbols()).
    static bool usesSystemFont(const QString& legend);
    static QFont fontFor(const QString& legend, qreal size);
    // The base edge: max(0.045 s, 1).
    static qreal depth(qreal size);
    // 0.26 s for a legend of more than one character (as a reader counts them), else 0.
    static qreal horizontalPadding(const QString& legend, qreal size);
    // The face: the legend with its padding, at least s × s.
    static QSizeF faceSize(const QString& legend, qreal size);

    struct Colors
    {
        QColor face;
        QColor edge;
        QColor base;
        QColor ink;
    };
    static Colors colors(bool isLit, bool onPanel);

    // The face where it is drawn now (lower by the depth while lit).
    QRectF faceRect() const;

    // The face, plus the depth below it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_legend;
    qreal m_size;
    bool m_lit;
    bool m_onPanel;
};

// The onboarding's status dot: the kit's dot with the onboarding's pulse, a ring that grows
// from the dot to 2.2 times its size while fading from 0.7, on the curve (0, 0)(0.2, 1) over
// 1.6 s, again and again. It pulses only while `live`, shown, and entrances play (neither
// reduce motion nor the still switch, which it reads whenever the ring would start); it loses
// its ring at once when reduce motion comes on or `live` goes off. Hidden from a screen reader.
class OnboardingStatusDot : public LatStatusDot
{
    Q_OBJECT
public:
    OnboardingStatusDot(const LatColor& color, bool live, qreal size, QWidget* parent = nullptr);

    bool isLive() const { return pings(); }
    void setLive(bool live) { setPings(live); }

    static const Pulse pulse;
};

// The open check-mark path in `rect` (w × h): from (left, middle + 0.05 h) to (left + 0.36 w,
// bottom − 0.12 h), then to (right, top + 0.12 h).
QPainterPath onboardingCheckPath(const QRectF& rect);

// A check mark of side s = `size`: a `line` circle (0.05 s), and over it, in `color`, the same
// circle drawn from the top clockwise and the tick (0.06 s, round caps and joins, inset 0.3 s),
// both as far as the drawing has come. Checking draws them together over the check-mark motion
// (0.8 s), unchecking undraws them; under reduce motion, or while hidden, they jump. Made
// checked, it is drawn complete. Hidden from a screen reader unless the page names it.
class OnboardingCheckmark : public QWidget
{
    Q_OBJECT
public:
    OnboardingCheckmark(bool isChecked, qreal size, const LatColor& color, QWidget* parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    // How much of ring and tick is drawn: 0 .. 1.
    qreal progress() const { return m_progress; }
    bool isAnimating() const;
    qreal markSize() const { return m_size; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_checked;
    qreal m_size;
    LatColor m_color;
    qreal m_progress;
    QVariantAnimation* m_draw;
};

// A row of short notes in Geist 12.5 regular, `muted`, with a "·" (`muted` at 0.6) between two
// notes and 8 on each side of it. No notes: nothing, 0 × 0. To a screen reader one StaticText
// reading the notes.
class OnboardingMeta : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingMeta(const QStringList& items, QWidget* parent = nullptr);

    QStringList items() const { return m_items; }

    struct Piece
    {
        QString text;
        bool separator;
        QRectF rect;
    };
    // The notes and separators in order, where they are drawn.
    QList<Piece> pieces() const;

    static constexpr qreal spacing = 8;
    static QFont textFont();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_items;
};

// Three window-control dots `size` across, 0.7 size apart: red, yellow and green while
// active, white at 0.16 otherwise. Hidden from a screen reader.
class OnboardingTrafficLights : public QWidget
{
    Q_OBJECT
public:
    OnboardingTrafficLights(qreal size, bool isActive, QWidget* parent = nullptr);

    qreal dotSize() const { return m_size; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    static QColor color(int index, bool isActive);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_size;
    bool m_active;
};

// A mock window on the dark panel (latPanel, radius 18), its content cut to the panel's
// rounded corners: a title bar 34 high (14 inside on each side) with active traffic lights at
// the left, `trailing` at the right (Geist Mono 10 medium, tracked 0.6, `panelMuted`) and the
// title centred (Geist 11.5 medium, `panelMuted`); a `panelLine` rule; then `content`, which
// it takes over and stretches into the rest. To a screen reader a Grouping named by the title.
class OnboardingWindowPanel : public QWidget
{
    Q_OBJECT
public:
    OnboardingWindowPanel(const QString& title, const std::optional<QString>& trailing, QWidget* content,
                          QWidget* parent = nullptr);

    QString title() const { return m_title; }
    std::optional<QString> trailing() const { return m_trailing; }
    QWidget* content() const { return m_content; }
    OnboardingTrafficLights* lights() const { return m_lights; }

    static constexpr qreal cornerRadius = 18;
    static constexpr int titleBarHeight = 34;
    static constexpr int titleBarPadding = 14;
    static QFont titleFont();
    static QFont trailingFont();

    // In the panel's coordinates.
    QRectF titleRect() const;
    QRectF trailingRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class OnboardingWindowTitleBar;
    void clipContent();

    QString m_title;
    std::optional<QString> m_trailing;
    QWidget* m_titleBar;
    OnboardingTrafficLights* m_lights;
    QWidget* m_content;
};

// The onboarding's own mark, h = `height` high: three bars of radius 0.1 h, 0.32 h wide at
// 0.35, 0.5 h solid, 0.32 h at 0.35, 0.13 h apart (1.4 h wide in all), in `color`. Hidden from
// a screen reader. (Not the brand mark: its own proportions.)
class OnboardingLogoMark : public QWidget
{
    Q_OBJECT
public:
    OnboardingLogoMark(qreal height, const LatColor& color, QWidget* parent = nullptr);

    qreal markHeight() const { return m_height; }
    static qreal markWidth(qreal height) { return 1.4 * height; }
    // The bars within the mark (top left at 0, 0) with their opacities.
    static QList<QPair<QRectF, qreal>> bars(qreal height);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_height;
    LatColor m_color;
};
