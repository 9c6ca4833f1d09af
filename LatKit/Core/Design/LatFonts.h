#pragma once

#include <QFont>
#include <QString>

// The typefaces bundled in the resource folder ":/Fonts" ("Geist" for text, "Geist Mono" for
// key caps, numbers and technical text), registered for this process only, and the fonts made
// from them. A missing typeface falls back to the system font, so text never fails to draw.
class LatFonts
{
public:
    LatFonts() = delete;

    // Registers the fonts of ":/Fonts" once per process; later calls do nothing.
    // ("register" is a C++ keyword.)
    static void registerFonts();

    // The font of `family` at `size` device-independent pixels and `weight`. When the family
    // isn't available (or the font database would substitute another), the system font of
    // that size and weight: the fixed-pitch one for "Geist Mono".
    static QFont font(const QString& family, qreal size, QFont::Weight weight);

    // Registers every file in `folder` whose extension is exactly "ttf" (a file that fails
    // is skipped). False when the folder can't be listed; true otherwise, even if it is
    // empty. registerFonts() runs this once for ":/Fonts".
    static bool registerFolder(const QString& folder);

    // Gives `font` a size in device-independent pixels: a whole pixel size when it is one,
    // else the point size that the screen turns into that many pixels.
    static void setSize(QFont& font, qreal size);

private:
    static bool registered();
};
