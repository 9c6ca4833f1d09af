#pragma once

#include "Onboarding/StripIllustration.h"

#include <QList>
#include <QWidget>
#include <chrono>

class OnboardingLoopTicker;
class QVariantAnimation;
class WorkspaceRow;

// Three stacked rows; one at a time is the current workspace, the others dimmed and smaller.
class WorkspacesDemo : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds stepInterval{1600};
    static constexpr qreal rowHeight = 54;
    static constexpr qreal spacing = 12;
    static const QList<QList<double>>& rows();

    explicit WorkspacesDemo(QWidget* parent = nullptr);

    int row() const { return m_row; }
    int rowCount() const { return int(m_rows.size()); }
    StripIllustration* strip(int row) const;
    // How current a row is drawn now: 0 (opacity 0.4, scale 0.96) to 1.
    qreal emphasis(int row) const;
    qreal rowOpacity(int row) const;
    qreal rowScale(int row) const;
    OnboardingLoopTicker* ticker() const { return m_ticker; }
    bool isAnimating() const;

    void step();

    QSize sizeHint() const override { return {600, 240}; }

private:
    void showRow(bool animate);

    int m_row = 0;
    QList<WorkspaceRow*> m_rows;
    QVariantAnimation* m_animation;
    QList<qreal> m_from;
    QList<qreal> m_to;
    qreal m_progress = 1;
    OnboardingLoopTicker* m_ticker;
};
