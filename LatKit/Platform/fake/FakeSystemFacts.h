/*
 * Returns system facts a test picks field by field. Each optional field can be set to nothing to
 * mimic a fact the system does not report.
 */
#pragma once

#include "Platform/SystemFacts.h"

// System facts a test chooses.
class FakeSystemFacts final : public LatSystemFactsService
{
public:
    std::optional<QString> osVersion() const override { return os; }
    std::optional<QString> kernelBuild() const override { return kernel; }
    std::optional<QString> machineModel() const override { return model; }
    std::optional<QString> processorBrand() const override { return processor; }
    // The architecture is not optional, so a test can change it but never leave it out.
    QString architecture() const override { return arch; }

    std::optional<QString> os = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    std::optional<QString> kernel = QStringLiteral("6.1.0-18-amd64");
    std::optional<QString> model = QStringLiteral("ThinkPad X1");
    std::optional<QString> processor = QStringLiteral("Test CPU @ 3.00GHz");
    QString arch = QStringLiteral("x86_64");
};
