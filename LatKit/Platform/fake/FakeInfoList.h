#pragma once

#include "Platform/InfoList.h"

#include <QJsonObject>

// The information list a test gives it.

class FakeInfoList final : public LatInfoListService
{
public:
    explicit FakeInfoList(QJsonObject values = {}) : values(std::move(values)) {}
    QJsonObject dictionary() const override { return values; }
    QJsonObject values;
};
