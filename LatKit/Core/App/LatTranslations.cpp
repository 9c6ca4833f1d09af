/*
 * Keeps at most one application translator installed, replacing any earlier one, and tracks it
 * through a guarded pointer.
 */
#include "Core/App/LatTranslations.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace {

QPointer<QTranslator>& installed()
{
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

bool LatTranslations::install(const QLocale& locale, const QString& folder)
{
    // The old translator goes first, so a failed load below leaves none installed.
    remove();
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("lattimo"), QStringLiteral("_"), folder))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    // Ownership passes to the guarded pointer only once installed; on either failure the
    // unique_ptr deletes it.
    installed() = translator.release();
    return true;
}

void LatTranslations::remove()
{
    if (QTranslator* translator = installed()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}
