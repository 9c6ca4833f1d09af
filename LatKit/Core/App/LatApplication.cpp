#include "Core/App/LatApplication.h"

#include <QCoreApplication>

namespace {
std::function<bool()>& shouldTerminateHandler()
{
    static std::function<bool()> handler;
    return handler;
}
} // namespace

void LatApplication::setShouldTerminateHandler(std::function<bool()> handler)
{
    shouldTerminateHandler() = std::move(handler);
}

void LatApplication::terminate()
{
    const auto& handler = shouldTerminateHandler();
    if (handler && !handler())
        return;
    QCoreApplication::exit(0);
}
