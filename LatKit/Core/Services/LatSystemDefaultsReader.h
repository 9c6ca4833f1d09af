#pragma once

#include "Core/Services/LatDefaultsReading.h"

// The system's preference domains (the preference-domain service), read afresh at every call.
class LatSystemDefaultsReader final : public LatDefaultsReading
{
public:
    std::optional<QJsonValue> value(const QString& key, const QString& domain) const override;
    bool domainExists(const QString& domain) const override;
};
