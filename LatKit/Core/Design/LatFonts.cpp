#include "Core/Design/LatFonts.h"
#include "Base/LatSharedInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QResource>
#include <QScreen>
#include <cmath>

namespace {

// The weights that the typefaces carry; any other value asks for the regular one.
QFont::Weight supportedWeight(QFont::Weight weight)
{
    switch (weight) {
    case QFont::Thin:
    case QFont::ExtraLight:
    case QFont::Light:
    case QFont::Normal:
    case QFont::Medium:
    case QFont::DemiBold:
    case QFont::Bold:
    case QFont::ExtraBold:
    case QFont::Black: return weight;
    }
    return QFont::Normal;
}

// By its glyphs: font databases don't always mark monospaced faces as fixed pitch.
bool monospaced(const QFont& font)
{
    const QFontMetricsF fm(font);
    return qFuzzyCompare(fm.horizontalAdvance(QLatin1Char('i')), fm.horizontalAdvance(QLatin1Char('M')));
}

// A font stored uncompressed in the application's resources is handed over where it lies:
// the resource data stays valid for the life of the process and is mapped from the binary,
// so registering it copies nothing. Every other file is read as Qt reads it.
void addFont(const QString& path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.size() > 0) {
        QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
        return;
    }
    QFontDatabase::addApplicationFont(path);
}

} // namespace

bool LatFonts::registerFolder(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        return false;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Exactly "ttf": "TTF" and other spellings are not font files to us.
        if (entry.suffix() == QLatin1String("ttf"))
            addFont(entry.filePath());
    }
    return true;
}

bool LatFonts::registered()
{
    return LatSharedInstance<bool, struct BundledFontsTag>::get([] {
        auto* done = new bool(registerFolder(QStringLiteral(":/Fonts")));
        // Adding fonts empties Qt's font database; reading it back rebuilds it here, where
        // the fonts are registered after start-up, rather than in the first frame of the
        // first window to show a text.
        QFontDatabase::families();
        return done;
    });
}

void LatFonts::registerFonts() { registered(); }

void LatFonts::setSize(QFont& font, qreal size)
{
    const qreal whole = std::round(size);
    if (std::abs(size - whole) < 1e-6 && whole >= 1) {
        font.setPixelSize(int(whole));
        return;
    }
    qreal dpi = 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchY();
    font.setPointSizeF(size * 72 / dpi);
}

QFont LatFonts::font(const QString& family, qreal size, QFont::Weight weight)
{
    registered();
    const QFont::Weight w = supportedWeight(weight);

    QFont wanted(family);
    wanted.setWeight(w);
    setSize(wanted, size);
    // The font database substitutes a near family for a missing one; only the asked-for
    // family will do.
    if (QFontInfo(wanted).family() == family)
        return wanted;

    const bool mono = family == QLatin1String("Geist Mono");
    QFont system = QFontDatabase::systemFont(mono ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
    if (mono && !monospaced(system)) {
        system.setFamilies({QStringLiteral("monospace")});
        system.setStyleHint(QFont::Monospace);
    }
    system.setWeight(w);
    system.setItalic(false);
    setSize(system, size);
    return system;
}
