/*
 * Hands out the one process-wide updater, created on its first request.
 */
#include "Core/LatUpdater.h"

LatUpdater& LatUpdater::shared()
{
    static LatUpdater* updater = new LatUpdater;
    return *updater;
}
