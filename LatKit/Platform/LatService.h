#pragma once

#include "Base/LatSharedInstance.h"

#include <memory>
#include <utility>

// One instance of a platform service for the whole process. The app takes this machine's
// implementation (Service::makeDefault()) on first use; a test installs a fake before that.
template <class Service>
class LatService
{
public:
    static Service& get()
    {
        auto& s = slot();
        if (!s) {
            s = Service::makeDefault();
            LatSharedInstances::add(&reset);
        }
        return *s;
    }

    static void install(std::unique_ptr<Service> service) { slot() = std::move(service); }
    static void reset() { slot().reset(); }

private:
    static std::unique_ptr<Service>& slot()
    {
        static std::unique_ptr<Service> instance;
        return instance;
    }
};
