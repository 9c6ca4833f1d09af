/*
 * Adds every ".ttf" file in the resource folder ":/Fonts" to the application's font database.
 */
#include "Core/LatFonts.h"

#include <QDirIterator>
#include <QFontDatabase>

void LatFonts::registerFonts()
{
    QDirIterator it(QStringLiteral(":/Fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
    while (it.hasNext())
        QFontDatabase::addApplicationFont(it.next());
}
