#pragma once

#include "Core/Design/LatColor.h"
#include "Core/Design/LatMotion.h"

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <array>
#include <cmath>

class QVariantAnimation;

// The application's visual constants: a warm, paper-like palette with near-black ink and a
// burnt-orange accent, the fixed colours of the always-dark panels, corner radii, the two
// motions and the fonts. Every window draws with these.
class LatTheme
{
public:
    LatTheme() = delete;

    // Colours that follow the appearance.
    static const LatColor bg;          // window background
    static const LatColor raised;      // fill of cards
    static const LatColor fill;        // faint fill
    static const LatColor fillStrong;  // stronger fill; hover of secondary controls
    static const LatColor chip;        // fill of chips and key caps
    static const LatColor ink;         // primary text
    static const LatColor muted;       // secondary text
    static const LatColor accent;      // eyebrow labels, highlights
    static const LatColor line;        // hairlines and card borders
    static const LatColor lineSoft;    // softer borders and row dividers
    static const LatColor buttonBg;    // fill of primary buttons
    static const LatColor buttonInk;   // text of primary buttons
    static const LatColor buttonHover; // fill of primary buttons under the pointer
    static const LatColor panel;       // fill of dark panels
    static const LatColor success;
    static const LatColor warning;
    static const LatColor danger;

    // Fixed colours: panels stay dark in both appearances, so what sits on them does too.
    static const LatColor panelInk;
    static const LatColor panelMuted;
    static const LatColor panelLine;
    // The accent of the pictures on dark panels (the Layout preview, the Workspaces rows, the
    // onboarding's mock-ups).
    static const LatColor panelAccent;
    // A mock window's title-bar controls: close, minimise, zoom (red, yellow, green).
    static const std::array<LatColor, 3> trafficLights;

    // Older names of four tokens.
    static const LatColor olive;    // buttonBg
    static const LatColor lime;     // accent
    static const LatColor limeTint; // chip
    static const LatColor offWhite; // bg

    static constexpr qreal radiusSmall = 10;
    static constexpr qreal radiusMedium = 14;
    static constexpr qreal radiusLarge = 18;
    // A disabled control, or a group of controls that doesn't apply, is drawn at this opacity.
    static constexpr qreal disabledOpacity = 0.45;
    // The keyboard focus ring of the custom-painted controls: a line this wide in the
    // palette's Highlight, shown while the focus came by keyboard.
    static constexpr qreal focusRingWidth = 2;

    // A fast start with a long, soft landing: the cubic curve (0.22, 1)(0.36, 1) over 0.5 s.
    static const LatMotion& ease();
    // The spring that the set-up re-check and the onboarding share: response 0.45 s,
    // damping fraction 0.9 (settles with no visible bounce), run until it is at rest.
    static const LatMotion& spring();

    // Fonts, in device-independent pixels.
    static QFont sans(qreal size, QFont::Weight weight);
    static QFont mono(qreal size, QFont::Weight weight);
    // The desktop's own font (not Geist): single characters such as "½" or "⌘" are drawn in it,
    // where the bundled faces have no such glyph or a poor one.
    static QFont systemFont(qreal size, QFont::Weight weight);
    static QFont titleFont(qreal size);
    static const QFont& bodyFont();
    static const QFont& keycapFont();

    // The rounded rectangle with continuous (squircle) corners that every rounded surface
    // uses. Corners too large for the continuous curve become plain circular arcs, so a
    // radius of half the height gives a capsule.
    static QPainterPath continuousRect(const QRectF& rect, qreal radius);
    // The capsule: a rectangle whose short sides are half circles.
    static QPainterPath capsule(const QRectF& rect);

    // The colour `t` of the way from `from` to `to` (0 and below: `from`, 1 and above: `to`),
    // mixed as premultiplied values, so fading from clear keeps the target's hue.
    static QColor mix(const QColor& from, const QColor& to, qreal t);

private:
    static constexpr LatColor dynamic(quint32 light, qreal lightAlpha, quint32 dark, qreal darkAlpha)
    {
        return LatColor(light, lightAlpha, dark, darkAlpha);
    }
    static constexpr LatColor fixed(quint32 rgb, qreal alpha) { return LatColor(rgb, alpha, rgb, alpha); }
};

inline constexpr LatColor LatTheme::bg = dynamic(0xF5F4F2, 1, 0x121110, 1);
inline constexpr LatColor LatTheme::raised = dynamic(0xFBFAF8, 1, 0x1A1917, 1);
inline constexpr LatColor LatTheme::fill = dynamic(0x141413, 0.03, 0xFFFFFF, 0.03);
inline constexpr LatColor LatTheme::fillStrong = dynamic(0x141413, 0.06, 0xFFFFFF, 0.07);
inline constexpr LatColor LatTheme::chip = dynamic(0xE8E6E2, 1, 0x2A2826, 1);
inline constexpr LatColor LatTheme::ink = dynamic(0x141413, 1, 0xF5F4F2, 1);
inline constexpr LatColor LatTheme::muted = dynamic(0x66635E, 1, 0xA29E97, 1);
inline constexpr LatColor LatTheme::accent = dynamic(0xA43A0A, 1, 0xE07A4A, 1);
inline constexpr LatColor LatTheme::line = dynamic(0x141413, 0.12, 0xFFFFFF, 0.10);
inline constexpr LatColor LatTheme::lineSoft = dynamic(0x141413, 0.07, 0xFFFFFF, 0.06);
inline constexpr LatColor LatTheme::buttonBg = dynamic(0x000000, 1, 0xF5F4F2, 1);
inline constexpr LatColor LatTheme::buttonInk = dynamic(0xFFFFFF, 1, 0x121110, 1);
inline constexpr LatColor LatTheme::buttonHover = dynamic(0x2A2927, 1, 0xFFFFFF, 1);
inline constexpr LatColor LatTheme::panel = dynamic(0x141413, 1, 0x0C0B0A, 1);
inline constexpr LatColor LatTheme::success = dynamic(0x2F7D4F, 1, 0x5DBB84, 1);
inline constexpr LatColor LatTheme::warning = dynamic(0xB5701A, 1, 0xE3A65A, 1);
inline constexpr LatColor LatTheme::danger = dynamic(0xB3261E, 1, 0xF07167, 1);

inline constexpr LatColor LatTheme::panelInk = fixed(0xF5F4F2, 1);
inline constexpr LatColor LatTheme::panelMuted = fixed(0xF5F4F2, 0.55);
inline constexpr LatColor LatTheme::panelLine = fixed(0xFFFFFF, 0.10);
inline constexpr LatColor LatTheme::panelAccent = fixed(0xE07A4A, 1);
inline constexpr std::array<LatColor, 3> LatTheme::trafficLights{fixed(0xFF5F57, 1), fixed(0xFEBC2E, 1),
                                                                 fixed(0x28C840, 1)};

inline constexpr LatColor LatTheme::olive = LatTheme::buttonBg;
inline constexpr LatColor LatTheme::lime = LatTheme::accent;
inline constexpr LatColor LatTheme::limeTint = LatTheme::chip;
inline constexpr LatColor LatTheme::offWhite = LatTheme::bg;
