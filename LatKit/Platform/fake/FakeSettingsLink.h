#pragma once

#include "Platform/SettingsLink.h"

#include <QList>
#include <QUrl>

// Records the links it was asked to open.

class FakeSettingsLink final : public LatSettingsLinkService
{
public:
    void open(const QUrl& url) override { opened.append(url); }
    QList<QUrl> opened;
};
