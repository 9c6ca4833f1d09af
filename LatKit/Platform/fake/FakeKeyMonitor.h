#pragma once

#include "Platform/KeyMonitor.h"

#include <QList>
#include <algorithm>
#include <memory>

// Key monitors that a test presses keys through; install with LatScopedFake. It counts the
// monitors alive and, like the real ones, offers a press to every monitor of its kind, the
// newest first; a local press stops at the first monitor that takes it.
class FakeKeyMonitors final : public LatKeyMonitorService
{
public:
    std::unique_ptr<LatKeyMonitor> addLocalMonitor(Matcher matches, Handler handler) override
    {
        return add(false, std::move(matches), std::move(handler));
    }
    std::unique_ptr<LatKeyMonitor> addGlobalMonitor(Matcher matches, Handler handler) override
    {
        if (!globalAvailable)
            return nullptr;
        return add(true, std::move(matches), std::move(handler));
    }

    // A press in one of the application's windows; true when a monitor consumed it.
    bool pressLocal(const LatKeyDown& key) { return press(false, key); }
    // A press sent to another application.
    void pressGlobal(const LatKeyDown& key) { press(true, key); }

    int localMonitors() const { return count(false); }
    int globalMonitors() const { return count(true); }

    // False: like Wayland, no global monitor can be had.
    bool globalAvailable = true;

private:
    struct Entry
    {
        bool global;
        Matcher matches;
        Handler handler;
    };
    using Entries = QList<std::shared_ptr<Entry>>;

    class Token final : public LatKeyMonitor
    {
    public:
        Token(std::weak_ptr<Entries> entries, std::shared_ptr<Entry> entry)
            : m_entries(std::move(entries)), m_entry(std::move(entry))
        {}
        ~Token() override
        {
            if (auto entries = m_entries.lock())
                entries->removeOne(m_entry);
        }

    private:
        std::weak_ptr<Entries> m_entries;
        std::shared_ptr<Entry> m_entry;
    };

    std::unique_ptr<LatKeyMonitor> add(bool global, Matcher matches, Handler handler)
    {
        auto entry = std::make_shared<Entry>(Entry{global, std::move(matches), std::move(handler)});
        m_entries->append(entry);
        return std::make_unique<Token>(m_entries, entry);
    }

    bool press(bool global, const LatKeyDown& key)
    {
        const Entries entries = *m_entries;
        for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
            const Entry& entry = **it;
            if (entry.global != global || !m_entries->contains(*it) || !entry.matches(key))
                continue;
            entry.handler(key);
            if (!global)
                return true;
        }
        return false;
    }

    int count(bool global) const
    {
        return int(std::count_if(m_entries->cbegin(), m_entries->cend(),
                                 [global](const auto& entry) { return entry->global == global; }));
    }

    std::shared_ptr<Entries> m_entries = std::make_shared<Entries>();
};
