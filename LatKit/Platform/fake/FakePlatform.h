#pragma once

// Fakes of the platform services. A test installs one with LatScopedFake, fills it and
// reads back what the code under test asked of it.

#include "Platform/InfoList.h"
#include "Platform/LatService.h"
#include "Platform/SettingsLink.h"
#include "Platform/SystemAppearance.h"

#include <QList>
#include <QUrl>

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

class FakeSettingsLink final : public LatSettingsLinkService
{
public:
    void open(const QUrl& url) override { opened.append(url); }
    QList<QUrl> opened;
};

class FakeSystemAppearance final : public LatSystemAppearanceService
{
public:
    bool prefersDark() const override { return dark; }
    void setDark(bool value)
    {
        if (dark == value)
            return;
        dark = value;
        emit changed();
    }
    bool dark = false;
};

class FakeInfoList final : public LatInfoListService
{
public:
    explicit FakeInfoList(QJsonObject values = {}) : values(std::move(values)) {}
    QJsonObject dictionary() const override { return values; }
    QJsonObject values;
};
