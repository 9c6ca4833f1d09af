#include "Platform/fake/FakePlatform.h"
