#pragma once

#include "Core/Design/LatTheme.h"

#include <QWidget>
#include <array>
#include <functional>

// A text in one font and token colour that wraps onto further lines when it is given less
// width than it needs. Texts are shown as written.
class LatLabel : public QWidget
{
    Q_OBJECT
public:
    LatLabel(const QString& text, const QFont& font, const LatColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // Extra room between wrapped lines beyond the font's own line height (0 by default).
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The height that `measure` gives for `width`, remembered for the last few widths until
    // the text or the font changes: layouts ask again and again while a page settles, and
    // laying out text is most of what a page's first frame costs.
    int rememberedHeight(int width, const std::function<int(int)>& measure) const;
    // The height of the text laid out `width` wide, measured now.
    int measureHeight(int width) const;

private:
    void forgetMeasures();
    // The font's part of a shared measure's key.
    const QString& measureFontKey() const;

    QString m_text;
    LatColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    qreal m_lineSpacing = 0;
    mutable std::array<std::pair<int, int>, 4> m_heights{};
    mutable int m_nextHeight = 0;
    mutable QSize m_sizeHint;
    mutable QSize m_minimumSizeHint;
    mutable QString m_fontKey;
};
