#pragma once

#include <QStringList>
#include <QWidget>

// A segmented picker: one segment per choice, side by side, the chosen one raised. It keeps the
// size of its texts rather than stretching. Tab reaches it and the arrow keys move the choice
// (without wrapping around); a screen reader sees a group of radio buttons, one per segment,
// each named after its text or, where the text is glyphs, the words given for it.
class LatSegmentedPicker : public QWidget
{
    Q_OBJECT
public:
    explicit LatSegmentedPicker(const QStringList& segments, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    int count() const { return int(m_segments.size()); }
    QString segmentText(int index) const { return m_segments.value(index); }
    // What a screen reader says for each segment, in order ("Option" for "⌥"); an empty or
    // missing entry: the segment's text.
    void setSpokenNames(const QStringList& names) { m_spoken = names; }
    QString spokenName(int index) const;
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int segmentWidth() const;

    QStringList m_segments;
    mutable int m_segmentWidth = -1;
    QStringList m_spoken;
    int m_current = 0;
};
