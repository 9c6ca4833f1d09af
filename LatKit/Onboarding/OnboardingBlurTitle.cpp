/*
 * Lays out a title's words in a flow and plays a staggered entrance the first time it shows. A
 * QVariantAnimation drives elapsed seconds, and each paint turns them into a progress per word
 * through the entrance curve. Word sizes are measured lazily and cached until the text or font
 * changes. While the entrance runs, each word is pre-rendered sharp and at two blur radii, and a
 * frame only cross-fades and lifts two of these pictures. When it ends the pictures are dropped
 * and every word is drawn as plain text.
 */
#include "Onboarding/OnboardingBlurTitle.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatShadow.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingWordFlow.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QSizeF>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>
#include <optional>

namespace {

// The radius a word starts blurred by, in logical pixels. The pictures keep twice this as margin
// so the spread is not clipped.
constexpr qreal fullBlur = 8;

// The word blurred by `radius` (about two standard deviations).
QImage blurred(const QImage& sharp, qreal radius)
{
    QImage image = sharp;
    // Half the radius is the standard deviation. Multiplying by the ratio converts it to device
    // pixels, because the image is stored at device resolution: radius 8 at ratio 2 gives 8 device
    // pixels.
    latBlur(image, radius / 2 * image.devicePixelRatio());
    return image;
}

class BlurTitleAccessible : public LatAccessibleLeaf
{
public:
    explicit BlurTitleAccessible(QWidget* title) : LatAccessibleLeaf(title, QAccessible::Heading) {}
    QString text(QAccessible::Text t) const override
    {
        // Only the name is replaced, with the whole text, so the words are read as one heading.
        if (t == QAccessible::Name)
            return static_cast<OnboardingBlurTitle*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

} // namespace

OnboardingBlurTitle::OnboardingBlurTitle(const QString& text, qreal size, double start, double step, QWidget* parent)
    : QWidget(parent), m_text(text), m_words(splitWords(text)), m_size(size), m_start(start), m_step(step)
{
    // The static local registers the factory once per process.
    static const LatAccessibleRegistration registration{
        {"OnboardingBlurTitle", latAccessible<BlurTitleAccessible>},
    };
    setFont(fontFor(size));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(text);
    // The pictures have the ink colour baked in, so they are rebuilt only while they exist.
    // Otherwise the repaint alone picks up the new ink.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, [this] {
        if (isAnimating())
            prepareImages();
        update();
    });
}

OnboardingBlurTitle::~OnboardingBlurTitle() = default;

void OnboardingBlurTitle::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_words = splitWords(text);
    // wordSizes only compares counts, so the cache is cleared here for a new text with the same
    // number of words.
    m_sizes.clear();
    setAccessibleName(text);
    // While the entrance runs, the pictures are rebuilt for the new words. Otherwise paintEvent
    // would find a count mismatch and fall back to plain text.
    if (isAnimating())
        prepareImages();
    updateGeometry();
    update();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    emit textChanged(m_text);
}

QStringList OnboardingBlurTitle::splitWords(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QFont OnboardingBlurTitle::fontFor(qreal size)
{
    QFont font = LatTheme::sans(size, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.035 * size);
    return font;
}

// Both flow parameters scale with the font size: at size 40 they are 9.6 and 1.6.
OnboardingWordFlow OnboardingBlurTitle::flow() const { return {0.24 * m_size, 0.04 * m_size}; }

const QList<QSizeF>& OnboardingBlurTitle::wordSizes() const
{
    // Each width and height is rounded up, so layout and pictures agree on whole pixels.
    if (m_sizes.size() != m_words.size()) {
        const QFontMetricsF fm(font());
        m_sizes.clear();
        for (const QString& word : m_words)
            m_sizes.append(QSizeF(std::ceil(fm.horizontalAdvance(word)), std::ceil(fm.height())));
    }
    return m_sizes;
}

QSize OnboardingBlurTitle::sizeHint() const { return flow().sizeThatFits(wordSizes(), std::nullopt).toSize(); }

QSize OnboardingBlurTitle::minimumSizeHint() const
{
    qreal widest = 0;
    for (const QSizeF& s : wordSizes())
        widest = std::max(widest, s.width());
    // The minimum width is the widest word, so no word ever has to break. The height is whatever
    // the flow needs at that width.
    return QSize(int(std::ceil(widest)), heightForWidth(int(std::ceil(widest))));
}

int OnboardingBlurTitle::heightForWidth(int width) const
{
    return int(std::ceil(flow().sizeThatFits(wordSizes(), qreal(width)).height()));
}

qreal OnboardingBlurTitle::wordProgress(int index, double elapsed) const
{
    // Example: with start 0.2 and step 0.08, word 3 begins at 0.44 s. t then runs from 0 to 1 over
    // one entrance duration and is clamped outside it.
    const double begin = m_start + index * m_step;
    const double duration = OnboardingMotion::entrance().durationMs / 1000.0;
    const double t = std::clamp((elapsed - begin) / duration, 0.0, 1.0);
    return OnboardingMotion::entrance().curve.valueForProgress(t);
}

bool OnboardingBlurTitle::isAnimating() const { return m_animation != nullptr; }

void OnboardingBlurTitle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    // m_appeared is set before these checks, so a later show never replays, even if the first show
    // skipped the entrance.
    if (!OnboardingMotion::entrancesPlay() || m_words.isEmpty())
        return;
    prepareImages();
    // The run lasts until the last word has finished. With 4 words, start 0.2 and step 0.1, the
    // last word starts at 0.5 s, so the total is 500 ms plus one duration.
    const double last = m_start + (m_words.size() - 1) * m_step;
    const int total = int(std::lround(last * 1000)) + OnboardingMotion::entrance().durationMs;
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    // The end value in seconds matches the duration in milliseconds, so each value is the elapsed
    // time in seconds.
    m_animation->setEndValue(total / 1000.0);
    m_animation->setDuration(total);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_elapsed = value.toDouble();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, &OnboardingBlurTitle::finish);
    m_animation->start();
}

void OnboardingBlurTitle::finish()
{
    // The animation is deleted later because finish runs from that animation's own finished
    // signal.
    if (m_animation)
        m_animation->deleteLater();
    m_animation = nullptr;
    // Without pictures, paintEvent draws every word as text.
    m_images.clear();
    update();
}

void OnboardingBlurTitle::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // A new font changes every word's measured size, so the cache is dropped and layouts are
        // told.
        m_sizes.clear();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void OnboardingBlurTitle::prepareImages()
{
    // Each word is drawn once, sharp and at two blurs, with room around it for the blur to
    // spread; a frame then only blends pictures.
    const qreal dpr = devicePixelRatioF();
    // With a blur of 8 this margin is 16 pixels on each side.
    const int margin = int(std::ceil(2 * fullBlur));
    const QList<QSizeF>& sizes = wordSizes();
    m_images.clear();
    for (int i = 0; i < m_words.size(); ++i) {
        const QSize box = (sizes[i] + QSizeF(2 * margin, 2 * margin)).toSize();
        // The image is sized in device pixels and tagged with the ratio, so drawing in logical
        // coordinates stays sharp on dense screens.
        QImage sharp(box * dpr, QImage::Format_ARGB32_Premultiplied);
        sharp.setDevicePixelRatio(dpr);
        sharp.fill(Qt::transparent);
        QPainter p(&sharp);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        p.setPen(LatTheme::ink.resolve());
        p.drawText(QRectF(margin, margin, sizes[i].width() + margin, sizes[i].height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_words[i]);
        p.end();
        m_images.append({sharp, blurred(sharp, fullBlur / 2), blurred(sharp, fullBlur)});
    }
}

void OnboardingBlurTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(LatTheme::ink.resolve());
    const QList<QSizeF>& sizes = wordSizes();
    const QList<QPointF> points = flow().place(sizes, QRectF(rect()));
    const bool moving = isAnimating();
    for (int i = 0; i < m_words.size(); ++i) {
        // When nothing is moving, every word counts as finished.
        const qreal progress = moving ? wordProgress(i, m_elapsed) : 1;
        // Words are drawn as plain text once they are done, or whenever the pictures don't match
        // the words. A word that has not started stays invisible.
        if (progress >= 1 || m_images.size() != m_words.size()) {
            if (progress > 0)
                p.drawText(QRectF(points[i], sizes[i] + QSizeF(m_size, 0)),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_words[i]);
            continue;
        }
        if (progress <= 0)
            continue;
        // Opacity follows the progress; the blur eases from the full radius to none through
        // the two softened pictures; the word rises from 0.45 of the font size below.
        const WordImages& images = m_images[i];
        const qreal blur = (1 - progress) * fullBlur;
        const qreal margin = std::ceil(2 * fullBlur);
        // The margin is subtracted so the word inside the picture lands on its flow point. It then
        // sits lower by (1 − progress) × 0.45 × size: at size 40 and progress 0.5, that is 9
        // pixels.
        const QPointF at = points[i] + QPointF(-margin, -margin + (1 - progress) * 0.45 * m_size);
        const QImage* lower = &images.sharp;
        const QImage* upper = &images.soft;
        // Progress 0.75 gives blur 2 and a 0.5 mix of sharp and soft. Progress 0.25 gives blur 6,
        // which picks soft and blurred, again with a 0.5 mix.
        qreal mix = blur / (fullBlur / 2);
        if (blur > fullBlur / 2) {
            lower = &images.soft;
            upper = &images.blurred;
            mix = (blur - fullBlur / 2) / (fullBlur / 2);
        }
        // The two opacities add up to the progress, so the blended word fades in as a whole.
        p.setOpacity(progress * (1 - mix));
        p.drawImage(at, *lower);
        p.setOpacity(progress * mix);
        p.drawImage(at, *upper);
        p.setOpacity(1);
    }
}
