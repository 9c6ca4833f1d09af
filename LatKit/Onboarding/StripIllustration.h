#pragma once

// The onboarding's moving picture of the tiling model: a row of tinted mini windows, wider
// than a screen frame, scrolled so that the focused window is in view. Pages hand it the row,
// the focus, the gap and the frame's proportions and change them over time; the illustration
// lays the tiles out, keeps its own scroll position and animates both.

#include "Core/Design/LatTheme.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <array>
#include <optional>

class QPainter;
class QVariantAnimation;

// One window of the row: `width` is a fraction of the screen frame (1 = full width), `tint`
// an index into the tint table.
struct StripItem
{
    int id = 0;
    double width = 0.5;
    int tint = 0;

    friend bool operator==(const StripItem&, const StripItem&) = default;
};

class StripIllustration : public QWidget
{
    Q_OBJECT
public:
    // What the picture shows. `focusedIndex` outside `windows` means no window has the focus.
    struct Params
    {
        QList<StripItem> windows;
        int focusedIndex = 0;
        qreal padding = 8;
        qreal viewportRatio = 0.62;
        bool detailed = true;
        bool showsViewport = true;
        bool centersFocus = false;

        friend bool operator==(const Params&, const Params&) = default;
    };

    // The picture laid out for one size: the screen frame in the view's coordinates, one frame
    // per window in strip coordinates (x from the start of the row, y from the view's top), and
    // where the row ends, trailing gap included.
    struct Layout
    {
        QRectF viewport;
        QList<QRectF> frames;
        qreal stripEnd = 0;
    };

    // What a tile shows at this moment, for tests: its rectangle in the view's coordinates
    // (before the scale), its opacity, its scale about the leading edge, and how far it has
    // the focused look (0..1).
    struct ShownTile
    {
        int id = 0;
        QRectF rect;
        qreal opacity = 1;
        qreal scale = 1;
        qreal focus = 0;
        bool leaving = false;

        friend bool operator==(const ShownTile&, const ShownTile&) = default;
    };

    static constexpr std::array<QRgb, 7> tints{0x4A8FE0, 0xE07A4A, 0x6FBF8A, 0xD9B45A, 0xB58AD6, 0x5CB8C2, 0xD9737E};
    static constexpr qreal dimmedOpacity = 0.3;
    static constexpr qreal insertScale = 0.7;

    explicit StripIllustration(QWidget* parent = nullptr);
    explicit StripIllustration(const Params& params, QWidget* parent = nullptr);
    ~StripIllustration() override;

    // The arithmetic, pure.

    static Layout layout(QSizeF size, const Params& params);
    // Where the scroll goes from `current` for `layout`: just far enough to show the focused
    // tile with its gaps (or centring it), never before the start or past the end; 0 without
    // a focused window.
    static qreal targetScroll(qreal current, const Layout& layout, const Params& params);
    // The tint of an index, used modulo 7; a negative index counts back from the end (-1 is
    // the last tint) instead of reading outside the table.
    static int tintIndex(int tint);
    static QColor tint(int tint);
    // Whether a tile of `size` draws the mini window (title bar, text lines) or the band.
    static bool showsChrome(QSizeF size, bool detailed);
    // Whether the title bar of a tile `width` wide shows the icon and the title.
    static bool showsTitle(qreal width);
    // The screen's menu bar: rounded top corners of radius min(corner, height, width / 2),
    // square bottom corners.
    static QPainterPath topBarPath(const QRectF& rect, qreal corner);
    // One tile without its shadow: body, band or mini window, border; `focus` 0..1 blends
    // from the plain look to the focused one.
    static void paintTile(QPainter& painter, const QRectF& rect, const QColor& tint, qreal focus, bool detailed);

    // Inputs.

    const Params& params() const { return m_params; }
    // Every input at once: the scroll moves once, for the new values together.
    void setParams(const Params& params);
    void setWindows(const QList<StripItem>& windows);
    void setWindows(const QList<StripItem>& windows, int focusedIndex);
    void setFocusedIndex(int index);
    void setPadding(qreal padding);
    void setViewportRatio(qreal ratio);
    void setDetailed(bool detailed);
    void setShowsViewport(bool shows);
    void setCentersFocus(bool centers);
    // The motion of every change; nullptr makes changes jump. By default `LatTheme::spring()`.
    void setAnimation(const LatMotion* motion);
    const LatMotion* animation() const { return m_animation ? &*m_animation : nullptr; }
    // The plain colour the strip lies on (a panel's), or none. With one, the strip paints it
    // under the picture and is opaque: a frame of its motion repaints the strip alone, not the
    // window, page and panel beneath it.
    void setBackdrop(const LatColor* color);

    // State.

    // Where the scroll is going (the strip coordinate at the viewport's left edge) and where
    // it is drawn now.
    qreal scroll() const { return m_scroll; }
    qreal shownScroll() const;
    // Whether the first showing has placed the scroll.
    bool didLayout() const { return m_didLayout; }
    // Whether a glide, fade or scroll is under way.
    bool isAnimating() const;
    QList<ShownTile> shownTiles() const;
    Layout currentLayout() const { return layout(QSizeF(size()), m_params); }

    QSize sizeHint() const override { return {320, 140}; }
    QSize minimumSizeHint() const override { return {40, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Tile
    {
        int id = 0;
        int tint = 0;
        QRectF from, to; // strip coordinates; view coordinates once leaving
        qreal focusFrom = 0, focusTo = 0;
        qreal opacityFrom = 1, opacityTo = 1;
        qreal scaleFrom = 1, scaleTo = 1;
        bool leaving = false;
    };

    // What the scroll's re-target watches.
    struct LayoutKey
    {
        QList<StripItem> windows;
        int focusedIndex = 0;
        qreal padding = 0;
        QSizeF size;
        bool centersFocus = false;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };

    // What a frame shows, on the device's pixel grid: two animation steps with the same key
    // draw the same pixels, so the second isn't painted (a spring's long tail moves by less
    // than a pixel for many steps).
    size_t frameKey() const;
    void animationStepped();

    void apply(const Params& next);
    LayoutKey key() const;
    bool animates() const;
    void placeTiles(bool animate);
    void retargetScroll();
    void settle();
    ShownTile shown(const Tile& tile) const;
    void paintPicture(QPainter& painter);
    void drawTile(QPainter& painter, const ShownTile& tile, int tint, bool focusLook, const QRectF& hidden = {});
    const QImage& tileImage(QSizeF size, int tint, bool focused, qreal dpr);

    Params m_params;
    std::optional<LatMotion> m_animation;
    const LatColor* m_backdrop = nullptr;
    size_t m_paintedKey = 0;
    QList<Tile> m_tiles;
    LayoutKey m_key;
    bool m_didLayout = false;

    qreal m_scroll = 0;
    qreal m_scrollFrom = 0;
    qreal m_scrollProgress = 1;
    qreal m_tileProgress = 1;
    QVariantAnimation* m_tileAnimation;
    QVariantAnimation* m_scrollAnimation;

    // Tile pictures of the last frame, by device size, tint, focused look and detail.
    QHash<QList<int>, QImage> m_images;
    QHash<QList<int>, QImage> m_usedImages;
    QImage m_cornerLayer;
    // What the screen frame's rounded outline cuts from each corner's picture, and for which
    // frame, corner radius, square and scale.
    std::array<QImage, 4> m_cornerMasks;
    QList<qreal> m_cornerMasksKey;
    // The screen frame's outline and menu bar, made once per frame size: stroking a rounded
    // outline every frame costs more than the tiles.
    QImage m_frameLayer;
    QRectF m_frameLayerRect;

    // The whole picture while nothing moves, and what it shows.
    struct RestingPicture
    {
        Params params;
        QSize size;
        qreal dpr = 0;
        qreal scroll = 0;
        QList<ShownTile> tiles;
        friend bool operator==(const RestingPicture&, const RestingPicture&) = default;
    };
    QImage m_picture;
    RestingPicture m_pictureState;
};
