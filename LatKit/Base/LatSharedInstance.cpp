#include "Base/LatSharedInstance.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<void (*)()>& resets()
{
    static std::vector<void (*)()> list;
    return list;
}

} // namespace

void LatSharedInstances::add(void (*reset)())
{
    auto& list = resets();
    if (std::find(list.begin(), list.end(), reset) == list.end())
        list.push_back(reset);
}

void LatSharedInstances::resetForTests()
{
    // A reset may make or use another instance; take the list first and go until it stays empty.
    for (;;) {
        std::vector<void (*)()> list;
        list.swap(resets());
        if (list.empty())
            return;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            (*it)();
    }
}
