#pragma once

// Shared by the design-kit tests: rendering widgets offscreen, comparing pixels, and saving
// the pictures that a person looks at (build/artifacts).

#include "Core/Design/LatAppearance.h"
#include "Platform/fake/FakeSystemAppearance.h"
#include "Platform/fake/LatScopedFake.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace kit {

// The widget and its children on a transparent image, at `scale` device pixels per pixel.
inline QImage render(QWidget& widget, qreal scale = 1)
{
    widget.ensurePolished();
    if (widget.size().isEmpty() || !widget.testAttribute(Qt::WA_Resized))
        widget.resize(widget.sizeHint());
    QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// `top` composited over `bottom` (source-over), as an opaque or translucent result.
inline QColor over(const QColor& top, const QColor& bottom)
{
    const qreal ta = top.alphaF(), ba = bottom.alphaF();
    const qreal a = ta + ba * (1 - ta);
    if (a <= 0)
        return QColor(0, 0, 0, 0);
    auto ch = [&](qreal t, qreal b) { return (t * ta + b * ba * (1 - ta)) / a; };
    QColor c;
    c.setRgbF(float(ch(top.redF(), bottom.redF())), float(ch(top.greenF(), bottom.greenF())),
              float(ch(top.blueF(), bottom.blueF())), float(a));
    return c;
}

// Colours within `tolerance` (of 255), compared premultiplied, as the image stores them: a
// faint colour can't keep its hue more exactly than its alpha allows.
inline ::testing::AssertionResult sameColor(const QColor& actual, const QColor& expected, int tolerance = 3)
{
    auto premul = [](const QColor& c, int channel) { return channel * c.alphaF(); };
    const bool ok = std::abs(actual.alpha() - expected.alpha()) <= tolerance
                    && std::abs(premul(actual, actual.red()) - premul(expected, expected.red())) <= tolerance
                    && std::abs(premul(actual, actual.green()) - premul(expected, expected.green())) <= tolerance
                    && std::abs(premul(actual, actual.blue()) - premul(expected, expected.blue())) <= tolerance;
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << qPrintable(actual.name(QColor::HexArgb)) << ", expected "
                                         << qPrintable(expected.name(QColor::HexArgb));
}

// The pixel at a position in device-independent pixels.
inline QColor at(const QImage& image, qreal x, qreal y)
{
    const qreal s = image.devicePixelRatio();
    return image.pixelColor(int(x * s), int(y * s));
}

// The pictures of a run at another scale (QT_SCALE_FACTOR) go to their own folder, "x1_5" for
// 1.5, so that they don't overwrite the 1x ones.
inline QString artifactDir()
{
    QString dir = QStringLiteral(LAT_TEST_ARTIFACT_DIR);
    if (const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR"); !scale.isEmpty() && scale != QLatin1String("1"))
        dir += QStringLiteral("/x") + QString(scale).replace(QLatin1Char('.'), QLatin1Char('_'));
    QDir().mkpath(dir);
    return dir;
}

inline void saveArtifact(const QImage& image, const QString& name)
{
    EXPECT_TRUE(image.save(artifactDir() + QLatin1Char('/') + name)) << qPrintable(name);
}

// Activates the window and puts the focus on its first Tab stop, as a user's first Tab would.
// Qt gives that focus itself when it makes the window the active one, which can come after
// the platform window reports being active; a Tab sent before that would land one stop late.
inline ::testing::AssertionResult focusFirstTabStop(QWidget& window)
{
    window.activateWindow();
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000))
        return ::testing::AssertionFailure() << "the window never became active";
    if (!QApplication::focusWidget())
        QTest::keyClick(&window, Qt::Key_Tab);
    return ::testing::AssertionSuccess();
}

// Forces the appearance for the life of the object, through a fake desktop preference.
class Appearance
{
public:
    explicit Appearance(bool dark)
    {
        LatAppearance::apply(dark ? LatSettings::AppearanceMode::dark : LatSettings::AppearanceMode::light);
    }
    void set(bool dark)
    {
        LatAppearance::apply(dark ? LatSettings::AppearanceMode::dark : LatSettings::AppearanceMode::light);
    }
    ~Appearance() { LatAppearance::apply(LatSettings::AppearanceMode::system); }

private:
    LatScopedFake<LatSystemAppearanceService, FakeSystemAppearance> m_system;
};

} // namespace kit
