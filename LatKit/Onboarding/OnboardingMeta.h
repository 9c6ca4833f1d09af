#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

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
