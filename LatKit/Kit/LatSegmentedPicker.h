#pragma once

#include <QStringList>
#include <QWidget>

// A segmented picker: one segment per choice, side by side, the chosen one raised. It keeps the
// size of its texts rather than stretching. Tab reaches it and the arrow keys move the choice
// (without wrapping around); a screen reader sees a group of radio buttons, one per segment.
class LatSegmentedPicker : public QWidget
{
    Q_OBJECT
public:
    explicit LatSegmentedPicker(const QStringList& segments, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    int count() const { return int(m_segments.size()); }
    QString segmentText(int index) const { return m_segments.value(index); }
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
    int m_current = 0;
};
