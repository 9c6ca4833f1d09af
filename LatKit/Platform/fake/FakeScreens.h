/*
 * Returns exactly the screen list a test passes in or later assigns.
 */
#pragma once

#include "Platform/Screens.h"

// Displays a test connects.
class FakeScreens final : public LatScreensService
{
public:
    explicit FakeScreens(QList<LatScreen> list = {}) : list(std::move(list)) {}
    QList<LatScreen> screens() const override { return list; }
    QList<LatScreen> list;
};
