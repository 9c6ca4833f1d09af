#pragma once

#include <QString>
#include <QWidget>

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
