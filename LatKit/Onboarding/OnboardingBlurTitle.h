#pragma once

#include "Onboarding/OnboardingWordFlow.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QWidget>

class QVariantAnimation;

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
