/*
 * Lays out and animates the onboarding headings. OnboardingWordFlow breaks a list of measured word
 * sizes into rows that fit a width and reports their total size and each word's position.
 * OnboardingBlurTitle measures its words with its font, lets the flow size and place them, and
 * plays an entrance on its first show. In that entrance each word, staggered by start and step,
 * fades in, rises and loses blur by blending pictures prepared beforehand. OnboardingHeader stacks
 * an eyebrow named after the page, the blur title and an optional subtitle whose accessible name
 * is its spoken form.
 */
#include "Onboarding/OnboardingText.h"

#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRegistration.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatEyebrow.h"
#include "Kit/LatLabel.h"
#include "Kit/LatShadow.h"
#include "Onboarding/OnboardingDecorations.h"
#include "Onboarding/OnboardingMotion.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <limits>

// Word flow

QList<OnboardingWordFlow::Row> OnboardingWordFlow::arrange(const QList<QSizeF>& sizes, qreal width) const
{
    // One empty row to start means even an empty size list yields one row.
    QList<Row> rows{Row{}};
    for (int i = 0; i < sizes.size(); ++i) {
        const qreal w = sizes[i].width();
        const qreal h = sizes[i].height();
        // A word wraps only when the row already holds one, so a word wider than the width gets a
        // row to itself. The 0.5 tolerance stops rounding from wrapping a word that fits. With
        // width 100, spacing 6 and a row at 60, a 34-wide word fits (100) and a 35-wide word
        // wraps.
        if (!rows.last().indices.isEmpty() && rows.last().width + spacing + w > width + 0.5)
            rows.append(Row{});
        Row& row = rows.last();
        // The first word of a row adds no spacing.
        row.width += row.indices.isEmpty() ? w : spacing + w;
        row.height = std::max(row.height, h);
        row.indices.append(i);
    }
    return rows;
}

QSizeF OnboardingWordFlow::sizeThatFits(const QList<QSizeF>& sizes, std::optional<qreal> width) const
{
    if (sizes.isEmpty())
        return {0, 0};
    // No width means an infinite width, so every word goes on one row; sizeHint relies on this.
    const QList<Row> rows = arrange(sizes, width.value_or(std::numeric_limits<qreal>::infinity()));
    qreal widest = 0;
    // Line spacing goes only between rows: three rows add two gaps.
    qreal height = lineSpacing * qreal(rows.size() - 1);
    for (const Row& row : rows) {
        widest = std::max(widest, row.width);
        height += row.height;
    }
    return {widest, height};
}

QList<QPointF> OnboardingWordFlow::place(const QList<QSizeF>& sizes, const QRectF& bounds) const
{
    QList<QPointF> points(sizes.size());
    qreal y = bounds.top();
    for (const Row& row : arrange(sizes, bounds.width())) {
        qreal x = bounds.left();
        for (int index : row.indices) {
            points[index] = QPointF(x, y);
            // Rows are left-aligned; the spacing added after a row's last word is never used.
            x += sizes[index].width() + spacing;
        }
        y += row.height + lineSpacing;
    }
    return points;
}

// Blur title

namespace {

// The blur radius at the very start of a word's entrance.
constexpr qreal fullBlur = 8;

// The word blurred by `radius` (about two standard deviations).
QImage blurred(const QImage& sharp, qreal radius)
{
    QImage image = sharp;
    // The deviation is half the radius, scaled to device pixels because the image is stored at the
    // device pixel ratio.
    latBlur(image, radius / 2 * image.devicePixelRatio());
    return image;
}

class BlurTitleAccessible : public LatAccessibleLeaf
{
public:
    explicit BlurTitleAccessible(QWidget* title) : LatAccessibleLeaf(title, QAccessible::Heading) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<OnboardingBlurTitle*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

} // namespace

OnboardingBlurTitle::OnboardingBlurTitle(const QString& text, qreal size, double start, double step, QWidget* parent)
    : QWidget(parent), m_text(text), m_words(splitWords(text)), m_size(size), m_start(start), m_step(step)
{
    // Registered once for all titles by the function-local static.
    static const LatAccessibleRegistration registration{
        {"OnboardingBlurTitle", latAccessible<BlurTitleAccessible>},
    };
    setFont(fontFor(size));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(text);
    // While animating, an appearance change redraws the prepared pictures, which are drawn in the
    // ink colour; otherwise paintEvent simply draws the text in the new colour.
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
    // Clearing the size cache makes wordSizes measure the new words on its next call.
    m_sizes.clear();
    setAccessibleName(text);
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

OnboardingWordFlow OnboardingBlurTitle::flow() const { return {0.24 * m_size, 0.04 * m_size}; }

const QList<QSizeF>& OnboardingBlurTitle::wordSizes() const
{
    // The cache is rebuilt when its count differs from the number of words; setText and a font
    // change clear it so that they always remeasure.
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
    // The least width is the widest word, where each word can still sit on a row of its own; the
    // height is what that width needs.
    return QSize(int(std::ceil(widest)), heightForWidth(int(std::ceil(widest))));
}

int OnboardingBlurTitle::heightForWidth(int width) const
{
    return int(std::ceil(flow().sizeThatFits(wordSizes(), qreal(width)).height()));
}

qreal OnboardingBlurTitle::wordProgress(int index, double elapsed) const
{
    // Word i begins at start + i × step seconds. With the header's 0.08 and 0.06, word 3 begins at
    // 0.26 s.
    const double begin = m_start + index * m_step;
    const double duration = OnboardingMotion::entrance().durationMs / 1000.0;
    // Before its start t is 0 and after its end t is 1; t is then eased by the entrance curve.
    const double t = std::clamp((elapsed - begin) / duration, 0.0, 1.0);
    return OnboardingMotion::entrance().curve.valueForProgress(t);
}

bool OnboardingBlurTitle::isAnimating() const { return m_animation != nullptr; }

void OnboardingBlurTitle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The entrance plays only on the first show.
    if (m_appeared)
        return;
    m_appeared = true;
    // When entrances don't play, m_animation stays null and every word is drawn sharp.
    if (!OnboardingMotion::entrancesPlay() || m_words.isEmpty())
        return;
    prepareImages();
    const double last = m_start + (m_words.size() - 1) * m_step;
    // The total runs to the end of the last word. Four words with start 0.08 and step 0.06 give
    // 260 ms plus one entrance duration.
    const int total = int(std::lround(last * 1000)) + OnboardingMotion::entrance().durationMs;
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    // The animated value is the elapsed time in seconds, the unit wordProgress expects.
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
    // deleteLater is used because finish runs from the animation's own finished signal.
    if (m_animation)
        m_animation->deleteLater();
    m_animation = nullptr;
    // With the pictures freed, later paints draw plain text.
    m_images.clear();
    update();
}

void OnboardingBlurTitle::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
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
    // A margin of twice the full blur (16) leaves room for the blur to spread around the word.
    const int margin = int(std::ceil(2 * fullBlur));
    const QList<QSizeF>& sizes = wordSizes();
    m_images.clear();
    for (int i = 0; i < m_words.size(); ++i) {
        const QSize box = (sizes[i] + QSizeF(2 * margin, 2 * margin)).toSize();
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
        // Three pictures are kept per word: sharp, half blur (4) and full blur (8).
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
        const qreal progress = moving ? wordProgress(i, m_elapsed) : 1;
        // Finished words are drawn as plain text, and so is every word when the pictures don't
        // match the words. The rectangle is widened by the font size to give the text room.
        if (progress >= 1 || m_images.size() != m_words.size()) {
            // When the pictures are missing, a word that hasn't started yet stays hidden.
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
        // The position is shifted back by the margin so the word inside the picture lands on its
        // flow point, and down by up to 0.45 of the font size.
        const QPointF at = points[i] + QPointF(-margin, -margin + (1 - progress) * 0.45 * m_size);
        const QImage* lower = &images.sharp;
        const QImage* upper = &images.soft;
        // At progress 0.25 the blur is 6, past half (4), so the soft and blurred pictures mix at
        // 0.5. At progress 0.75 the blur is 2, so the sharp and soft pictures mix at 0.5.
        qreal mix = blur / (fullBlur / 2);
        if (blur > fullBlur / 2) {
            lower = &images.soft;
            upper = &images.blurred;
            mix = (blur - fullBlur / 2) / (fullBlur / 2);
        }
        // The two opacities add up to progress, so the word as a whole fades in with progress.
        p.setOpacity(progress * (1 - mix));
        p.drawImage(at, *lower);
        p.setOpacity(progress * mix);
        p.drawImage(at, *upper);
        p.setOpacity(1);
    }
}

// Header

QString onboardingEyebrow(OnboardingPage page)
{
    switch (page) {
    case OnboardingPage::welcome: return QStringLiteral("Welcome");
    case OnboardingPage::howItWorks: return QStringLiteral("How it works");
    case OnboardingPage::accessibility: return QStringLiteral("Accessibility");
    case OnboardingPage::setupCheck: return QStringLiteral("Setup check");
    case OnboardingPage::style: return QStringLiteral("Your style");
    case OnboardingPage::shortcuts: return QStringLiteral("Practice");
    case OnboardingPage::done: return QStringLiteral("Done");
    }
    // Reached only for a value outside the listed pages, which gets an empty eyebrow.
    return {};
}

OnboardingHeader::OnboardingHeader(OnboardingPage page, const QString& title, const std::optional<QString>& subtitle,
                                   qreal titleSize, QWidget* parent)
    : QWidget(parent)
    , m_eyebrow(new LatEyebrow(onboardingEyebrow(page), this))
    , m_title(new OnboardingBlurTitle(title, titleSize, 0.08, 0.06, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_eyebrow);
    onboardingRise(m_eyebrow, 0, 8, 1);
    layout->addSpacing(12);
    layout->addWidget(m_title);
    if (subtitle) {
        m_subtitle = new LatLabel(*subtitle, LatTheme::sans(14, QFont::Normal), LatTheme::muted, this);
        m_subtitle->setLineSpacing(3);
        m_subtitle->setMaximumWidth(540);
        // The subtitle keeps its glyphs on screen but is named in words for a screen reader.
        m_subtitle->setAccessibleName(onboardingSpokenText(*subtitle));
        layout->addSpacing(10);
        layout->addWidget(m_subtitle, 0, Qt::AlignLeft);
        onboardingRise(m_subtitle, 0.35, 12, 1);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void OnboardingHeader::setTitle(const QString& title) { m_title->setText(title); }

void OnboardingHeader::setSubtitle(const QString& subtitle)
{
    // A header built without a subtitle has no label to change, so the call does nothing.
    if (!m_subtitle)
        return;
    m_subtitle->setText(subtitle);
    m_subtitle->setAccessibleName(onboardingSpokenText(subtitle));
}
