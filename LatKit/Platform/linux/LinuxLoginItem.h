#pragma once

#include "Platform/LoginItem.h"

#include <QString>
#include <optional>

// The XDG autostart entry: enabled while "autostart/lattimo.desktop" exists in the config
// folder and doesn't say Hidden=true.
class LinuxLoginItem final : public LatLoginItemService
{
public:
    // `program` is what the entry starts; empty means this executable.
    explicit LinuxLoginItem(QString program = {}) : m_program(std::move(program)) {}

    Status status() const override;
    bool registerItem() override;
    bool unregisterItem() override;

    static QString autostartFile();
    // One argument of an Exec line, quoted and escaped as the Desktop Entry format asks;
    // nothing for an argument no Exec line can hold (a control character).
    static std::optional<QString> quotedExecArgument(const QString& argument);

private:
    QString m_program;
};
