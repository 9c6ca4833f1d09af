/*
 * Hands out the one process-wide setup checker, created on first request.
 */
#include "Core/LatSetupChecker.h"

LatSetupChecker& LatSetupChecker::shared()
{
    static LatSetupChecker* checker = new LatSetupChecker;
    return *checker;
}

void LatSetupChecker::start() {}
