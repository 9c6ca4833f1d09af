#pragma once

#include <QString>
#include <memory>
#include <optional>

// The facts about this machine that a problem report carries. Each is raw text as the system
// gives it, or nothing when it can't be read.
class LatSystemFactsService
{
public:
    virtual ~LatSystemFactsService() = default;

    // The operating system's name and version ("Debian GNU/Linux 12 (bookworm)").
    virtual std::optional<QString> osVersion() const = 0;
    // The running kernel's release ("6.1.0-18-amd64").
    virtual std::optional<QString> kernelBuild() const = 0;
    // The machine's model as its firmware names it.
    virtual std::optional<QString> machineModel() const = 0;
    // The processor's brand ("AMD Ryzen 7 5800X 8-Core Processor").
    virtual std::optional<QString> processorBrand() const = 0;
    // The processor architecture this program was built for ("x86_64", "arm64").
    virtual QString architecture() const = 0;

    static LatSystemFactsService& shared();
    static std::unique_ptr<LatSystemFactsService> makeDefault();
};
