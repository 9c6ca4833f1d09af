#pragma once

#include "Platform/LatService.h"

#include <memory>
#include <utility>

// The fakes of the platform services (fake/Fake<Service>.h): a test installs one with
// LatScopedFake, fills it and reads back what the code under test asked of it.
//
// Installs a fake for the lifetime of the object and returns to the machine's service after.
template <class Service, class Fake>
class LatScopedFake
{
public:
    template <class... Args>
    explicit LatScopedFake(Args&&... args)
    {
        auto fake = std::make_unique<Fake>(std::forward<Args>(args)...);
        m_fake = fake.get();
        LatService<Service>::install(std::move(fake));
    }
    ~LatScopedFake() { LatService<Service>::reset(); }
    LatScopedFake(const LatScopedFake&) = delete;
    LatScopedFake& operator=(const LatScopedFake&) = delete;

    Fake& operator*() const { return *m_fake; }
    Fake* operator->() const { return m_fake; }

private:
    Fake* m_fake = nullptr;
};
