#pragma once

#include <QLocale>
#include <QString>

// The application's own translations: "lattimo_<language>.qm" files, built from
// translations/lattimo_<language>.ts into the resource folder ":/i18n" (see
// cmake/LatTranslations.cmake). Every text is looked up by its English source in the context
// that lupdate extracts, so with no translation for the locale the English text shows.
struct LatTranslations
{
    static QString resourceFolder() { return QStringLiteral(":/i18n"); }

    // Installs the translation for `locale` found in `folder`: for each of the locale's UI
    // languages in turn, the most specific file ("lattimo_de_CH.qm", then "lattimo_de.qm"; a
    // bare "lattimo.qm" is never taken). It replaces one installed before. Returns whether one
    // is installed; with none for the locale nothing is installed and every text stays
    // English. Call it before any window is built: the shortcut catalogue is translated once,
    // when it is first built.
    static bool install(const QLocale& locale = QLocale::system(), const QString& folder = resourceFolder());
    // Removes the translation that install() put in, if any.
    static void remove();
};
