#pragma once

// Small pieces that the settings pages share: the selectable chip, the compact pill button,
// the status dot that can ping, and the labels of column widths.

#include "Core/Design/LatTheme.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatPillButtonStyle.h"

#include <QAbstractButton>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

class QVariantAnimation;

// The system's own font (not Geist) at `size` device-independent pixels and `weight`: single
// characters such as "½" or "⌘" are drawn in it, where the bundled faces have no such glyph or
// a poor one.
QFont settingsSystemFont(qreal size, QFont::Weight weight);

// A selectable chip: its label on a capsule 28 high, 10 on each side of a label at least 34
// wide. Selected it is filled with `buttonBg` under a `buttonInk` label and has no border;
// otherwise a `line` border around a clear fill that turns `fillStrong` under the pointer, the
// label in `ink`. A one-character label is in the system font 13 medium, any other in Geist
// Mono 12 medium. Hover and selection changes fade with LatTheme::ease.
//
// Clicking emits clicked() and nothing more: the page decides what is selected and calls
// setSelected(). Tab reaches it, Space, Return and Enter click it; to a screen reader it is a
// radio button named after its label, checked while selected.
class SettingsChip : public LatHoverButton
{
    Q_OBJECT
public:
    SettingsChip(const QString& label, bool isSelected, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    static constexpr int chipHeight = 28;
    static constexpr int minimumLabelWidth = 34;
    static constexpr int padding = 10;
    // The font a label is drawn in.
    static QFont fontFor(const QString& label);

    // 0 unselected .. 1 selected, while it fades.
    qreal selectionProgress() const { return m_selectionProgress; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_selected;
    qreal m_selectionProgress;
    QVariantAnimation* m_selectionAnimation;
};

// The compact pill of the settings pages: the kit's pill in Geist 12 medium on one line, 12 on
// each side, exactly 26 high, drawn at 0.75 while pressed (0.4 while disabled), always at its
// own size.
class SettingsPillButtonStyle : public LatPillButtonStyle
{
public:
    using Kind = LatPillButtonStyle::Kind;
    constexpr explicit SettingsPillButtonStyle(Kind kind) : LatPillButtonStyle(kind, LatPillButtonStyle::compact) {}
};

class SettingsPillButton : public LatPillButton
{
    Q_OBJECT
public:
    SettingsPillButton(SettingsPillButtonStyle::Kind kind, const QString& text, QWidget* parent = nullptr);
};

class SettingsStatusDotRing;

// A filled circle `size` across, and, while it pings (and reduce motion is off), a ring of the
// same colour that grows from the dot to 2.4 times its size while fading from 0.5 to nothing
// over 1.6 s (ease-out), then starts again from the dot (another Pulse gives other values:
// the onboarding's dot). The ring starts afresh each time the dot is shown and each time
// pinging or reduce motion is switched. The dot keeps its size in a layout: the ring
// is drawn by a mouse-transparent sibling laid over it in the dot's parent, so it may spread
// over its neighbours. Nothing runs while the dot is hidden or still.
//
// A screen reader skips the dot unless the page gives it an accessible name; it takes no focus.
class SettingsStatusDot : public QWidget
{
    Q_OBJECT
public:
    // How the ring moves: it grows from the dot to `scale` times its size while fading from
    // `opacity` to nothing over `durationMs`, on the cubic curve through `control1` and
    // `control2`, and runs only while `plays()` says motion may run (read at every start).
    struct Pulse
    {
        qreal scale;
        qreal opacity;
        int durationMs;
        QPointF control1;
        QPointF control2;
        bool (*plays)();
    };
    // The settings pages' ping: 2.4 times, from 0.5, 1.6 s ease-out, stopped by reduce motion.
    static const Pulse settingsPulse;

    SettingsStatusDot(const LatColor& color, bool pings, qreal size, QWidget* parent = nullptr);
    // A dot whose ring moves as `pulse` says.
    SettingsStatusDot(const Pulse& pulse, const LatColor& color, bool pings, qreal size, QWidget* parent = nullptr);
    ~SettingsStatusDot() override;

    LatColor color() const { return m_color; }
    void setColor(const LatColor& color);
    bool pings() const { return m_pings; }
    void setPings(bool pings);
    qreal dotSize() const { return m_size; }

    // The ring is on screen now (pinging, reduce motion off, the dot shown).
    bool isRingShown() const;
    // Where the ring is in its cycle: 0 at the dot's size and the pulse's opacity, 1 at the
    // pulse's scale and gone.
    qreal ringProgress() const { return m_ringProgress; }

    const Pulse& pulse() const { return m_pulse; }

    // The settings pulse's values.
    static constexpr qreal ringScale = 2.4;
    static constexpr qreal ringOpacity = 0.5;
    static constexpr int ringDurationMs = 1600;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SettingsStatusDotRing;
    void restartRing();
    void stopRing();
    void placeRing();
    void adoptParent();

    Pulse m_pulse;
    LatColor m_color;
    bool m_pings;
    qreal m_size;
    qreal m_ringProgress = 0;
    QVariantAnimation* m_ringAnimation;
    QPointer<SettingsStatusDotRing> m_ring;
    QPointer<QWidget> m_watchedParent;
};

// The short labels of column widths, given as fractions of the screen.
namespace WidthLabel {
// The widths offered as choices: 0.25, 0.33, 0.5, 0.66, 0.75, 0.9, 1.0.
const QList<double>& all();
// "¼" below 0.29, "⅓" below 0.42, "½" below 0.58, "⅔" below 0.7, "¾" below 0.82, "90%" below
// 0.95, else "Full" (also for a value that is no number).
QString label(double fraction);
} // namespace WidthLabel
