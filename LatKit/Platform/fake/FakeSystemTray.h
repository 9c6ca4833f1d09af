#pragma once

#include "Platform/SystemTray.h"
#include "Platform/fake/FakeTrayPanel.h"

#include <QList>
#include <QPointer>
#include <algorithm>
#include <functional>

// A tray that a test brings and takes away; install with LatScopedFake. It counts how often
// it was asked and which of its watches are still alive, and reaches the panel it last gave.
class FakeSystemTray final : public LatSystemTrayService
{
public:
    explicit FakeSystemTray(bool available = true) : available(available) {}

    bool isAvailable() const override
    {
        ++asked;
        return available;
    }

    std::unique_ptr<LatSystemTrayWatch> watch() override
    {
        auto watch = std::make_unique<LatSystemTrayWatch>();
        m_watches.append(watch.get());
        if (onWatch)
            onWatch();
        return watch;
    }

    // The tray comes or goes; every live watch says so.
    void setAvailable(bool value)
    {
        available = value;
        for (const QPointer<LatSystemTrayWatch>& watch : QList(m_watches))
            if (watch)
                emit watch->mayHaveChanged();
    }

    std::unique_ptr<LatTrayPanel> panel() override
    {
        auto panel = std::make_unique<FakeTrayPanel>();
        m_panel = panel.get();
        return panel;
    }

    // The panel last given out, while it lives.
    FakeTrayPanel* lastPanel() const { return m_panel; }

    // Watches not yet destroyed.
    qsizetype watching() const
    {
        return std::count_if(m_watches.begin(), m_watches.end(), [](const auto& w) { return !w.isNull(); });
    }

    bool available = true;
    mutable int asked = 0;
    // Run as a watch starts (a tray that comes just then, say).
    std::function<void()> onWatch;

private:
    QList<QPointer<LatSystemTrayWatch>> m_watches;
    QPointer<FakeTrayPanel> m_panel;
};
