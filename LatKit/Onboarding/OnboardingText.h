#pragma once

#include "Core/App/LatOnboarding.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QWidget>
#include <optional>

class LatEyebrow;
class LatLabel;
class QVariantAnimation;

// Sets items of given sizes in left-aligned rows, top-aligned within a row, wrapping when the
// next item would make a row wider than the width on offer. Pure, so the title's words and the
// tests share it.
struct OnboardingWordFlow
{
    qreal spacing = 0;     // between neighbouring items of a row
    qreal lineSpacing = 0; // between rows

    struct Row
    {
        QList<int> indices;
        qreal width = 0;
        qreal height = 0;
    };

    // The rows for `sizes` in a row width of at most `width`. A row keeps an item that
    // overflows by up to half a pixel; an item wider than `width` sits alone on its row.
    QList<Row> arrange(const QList<QSizeF>& sizes, qreal width) const;
    // The widest row by the rows' heights and the line spacing between them; without a width
    // every item shares one row. Zero by zero for no items.
    QSizeF sizeThatFits(const QList<QSizeF>& sizes, std::optional<qreal> width) const;
    // Each item's top-left corner when the rows are set in `bounds`.
    QList<QPointF> place(const QList<QSizeF>& sizes, const QRectF& bounds) const;
};

// A title whose words fade in, sharpen from a blur and settle one after another: word i starts
// `start` + i × `step` seconds after the title first shows and takes the entrance motion. It
// is shown at once while entrances don't play. A screen reader hears one heading with the
// whole text.
class OnboardingBlurTitle : public QWidget
{
    Q_OBJECT
public:
    OnboardingBlurTitle(const QString& text, qreal size, double start, double step, QWidget* parent = nullptr);
    ~OnboardingBlurTitle() override;

    QString text() const { return m_text; }
    // A new text. Once the title has shown, the new words stand at once (they don't blur in
    // again); before, they play the entrance at the first showing.
    void setText(const QString& text);
    // The words: the text split at spaces, no empty words.
    const QStringList& words() const { return m_words; }
    static QStringList splitWords(const QString& text);
    // How far word `index` has come `elapsed` seconds after the title showed (0 to 1).
    qreal wordProgress(int index, double elapsed) const;
    // Whether the words are still moving.
    bool isAnimating() const;

    static QFont fontFor(qreal size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // A new text (not at construction): the window describes the page's primary action by it.
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct WordImages
    {
        QImage sharp;
        QImage soft;    // blurred by half the full radius
        QImage blurred; // blurred by the full radius
    };

    OnboardingWordFlow flow() const;
    const QList<QSizeF>& wordSizes() const;
    void prepareImages();
    void finish();

    QString m_text;
    QStringList m_words;
    qreal m_size;
    double m_start;
    double m_step;
    bool m_appeared = false;
    double m_elapsed = 0; // seconds since the entrance started
    QVariantAnimation* m_animation = nullptr;
    QList<WordImages> m_images;
    mutable QList<QSizeF> m_sizes;
};

// The eyebrow text of each page's header.
QString onboardingEyebrow(OnboardingPage page);

// The head of every onboarding page: the page's eyebrow, the title words blurring in, and the
// optional subtitle (Geist 14 in `muted`, at most 540 wide) rising in after them.
class OnboardingHeader : public QWidget
{
    Q_OBJECT
public:
    OnboardingHeader(OnboardingPage page, const QString& title, const std::optional<QString>& subtitle, qreal titleSize,
                     QWidget* parent = nullptr);

    LatEyebrow* eyebrow() const { return m_eyebrow; }
    OnboardingBlurTitle* title() const { return m_title; }
    // For a page whose title follows what it shows (a permission, a count).
    void setTitle(const QString& title);
    // Null without a subtitle. A screen reader reads it in words (onboardingSpokenText): key
    // glyphs by their names.
    LatLabel* subtitle() const { return m_subtitle; }
    // A new subtitle, for a header made with one.
    void setSubtitle(const QString& subtitle);

private:
    LatEyebrow* m_eyebrow;
    OnboardingBlurTitle* m_title;
    LatLabel* m_subtitle = nullptr;
};
