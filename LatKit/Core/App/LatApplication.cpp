/*
 * Keeps one process-wide quit handler, which can veto quitting; quit() ends the event loop with
 * status 0 unless the handler declines.
 */
#include "Core/App/LatApplication.h"

#include <QCoreApplication>

namespace {
std::function<bool()>& quitHandler()
{
    static std::function<bool()> handler;
    return handler;
}
} // namespace

void LatApplication::setQuitHandler(std::function<bool()> handler) { quitHandler() = std::move(handler); }

void LatApplication::quit()
{
    const auto& handler = quitHandler();
    // With no handler installed, quitting goes ahead at once.
    if (handler && !handler())
        return;
    QCoreApplication::exit(0);
}
