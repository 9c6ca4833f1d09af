// The floor for an animated page measured from outside the process: a plain Qt window of the
// page's window size, drawing the page's motion the plain way and nothing else.
//
//     bench_plain_motion [--size WxH] [--dot D] [--strip WxH --step MS --slide MS]
//
// --dot: a dot D pixels wide whose ring grows to 2.2 times and fades over 1.6 s, again and
// again, at the animation timer's rate (60 a second): the least a page that moves all the time
// costs. --strip: a dark panel of that size with a row of rounded tiles that slides by one tile
// every MS milliseconds over a slide of MS milliseconds (an ease-out), as a page's demonstration
// steps. Each widget repaints only itself; nothing is cached.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>
#include <cstdio>

namespace {

class Dot : public QWidget
{
public:
    Dot(QWidget* parent, qreal dot) : QWidget(parent), m_dot(dot)
    {
        const int side = int(std::ceil(dot * 2.2)) + 2;
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_ping.setStartValue(0.0);
        m_ping.setEndValue(1.0);
        m_ping.setDuration(1600);
        m_ping.setEasingCurve(QEasingCurve(QEasingCurve::OutQuad));
        m_ping.setLoopCount(-1);
        connect(&m_ping, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_t = v.toReal();
            update();
        });
        m_ping.start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QPointF c = QRectF(rect()).center();
        p.setBrush(QColor(0x28, 0xc8, 0x40, int(255 * 0.6 * (1 - m_t))));
        const qreal r = m_dot / 2 * (1 + 1.2 * m_t);
        p.drawEllipse(c, r, r);
        p.setBrush(QColor(0x28, 0xc8, 0x40));
        p.drawEllipse(c, m_dot / 2, m_dot / 2);
    }

private:
    qreal m_dot;
    qreal m_t = 0;
    QVariantAnimation m_ping;
};

class Strip : public QWidget
{
public:
    Strip(QWidget* parent, QSize size, int stepMs, int slideMs) : QWidget(parent)
    {
        setFixedSize(size);
        m_slide.setDuration(slideMs);
        m_slide.setEasingCurve(QEasingCurve::OutCubic);
        m_slide.setStartValue(0.0);
        m_slide.setEndValue(1.0);
        connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_offset = m_from + (m_to - m_from) * v.toReal();
            update();
        });
        m_step.setInterval(stepMs);
        connect(&m_step, &QTimer::timeout, this, [this] {
            m_from = m_offset;
            m_to = m_to > 2 ? 0 : m_to + 1;
            m_slide.start();
        });
        m_step.start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static constexpr QRgb tints[]{0x4A8FE0, 0xE07A4A, 0x6FBF8A, 0xD9B45A, 0xB58AD6, 0x5CB8C2};
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(0x1c, 0x1c, 0x1e));
        const qreal w = width() / 3.0;
        for (int i = 0; i < 6; ++i) {
            QPainterPath path;
            path.addRoundedRect(QRectF(8 + (i - m_offset) * w, 8, w - 16, height() - 16), 7, 7);
            p.fillPath(path, QColor::fromRgb(tints[i]));
            p.setPen(QPen(QColor(255, 255, 255, 26), 1));
            p.drawPath(path);
        }
    }

private:
    QVariantAnimation m_slide;
    QTimer m_step;
    qreal m_offset = 0, m_from = 0, m_to = 0;
};

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent* event) override { QPainter(this).fillRect(event->rect(), QColor(0xF4EFE6)); }
};

bool parseSize(const char* text, QSize& size)
{
    int w = 0, h = 0;
    if (std::sscanf(text, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
        return false;
    size = QSize(w, h);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QSize size(720, 520), strip;
    qreal dot = 0;
    int stepMs = 1500, slideMs = 700;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QByteArray next = i + 1 < args.size() ? args[i + 1].toUtf8() : QByteArray();
        bool ok = !next.isEmpty();
        if (a == u"--size")
            ok = ok && parseSize(next.constData(), size);
        else if (a == u"--strip")
            ok = ok && parseSize(next.constData(), strip);
        else if (a == u"--dot")
            dot = next.toDouble(&ok);
        else if (a == u"--step")
            stepMs = next.toInt(&ok);
        else if (a == u"--slide")
            slideMs = next.toInt(&ok);
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr,
                         "usage: bench_plain_motion [--size WxH] [--dot D] [--strip WxH --step MS --slide MS]\n");
            return 2;
        }
        ++i;
    }

    Window window;
    window.setWindowTitle(QStringLiteral("plain motion"));
    window.setFixedSize(size);
    if (!strip.isEmpty())
        (new Strip(&window, strip, stepMs, slideMs))->move((size.width() - strip.width()) / 2, size.height() / 3);
    if (dot > 0)
        (new Dot(&window, dot))->move(48, size.height() - 80);
    window.show();
    return app.exec();
}
