#include "Core/LatConfigGenerator.h"

void LatConfigGenerator::startObserving() {}
