#pragma once

#include "Platform/LoginItem.h"

#include <QString>
#include <optional>

// The XDG autostart entry: enabled while "autostart/lattimo.desktop" exists in the config
// folder and its [Desktop Entry] group neither says Hidden=true nor switches GNOME's
// X-GNOME-Autostart-enabled off. Without an entry, a program that no Exec line can start
// (see execValue) is notFound.
class LinuxLoginItem final : public LatLoginItemService
{
public:
    // `program` is what the entry starts; empty means this executable.
    explicit LinuxLoginItem(QString program = {}) : m_program(std::move(program)) {}

    Status status() const override;
    bool registerItem() override;
    bool unregisterItem() override;
    QString lastError() const override { return m_lastError; }
    // The entry's Exec line is the one registerItem() would write now.
    bool startsThisProgram() const override;

    static QString autostartFile();
    // One argument of an Exec line, quoted and escaped as the Desktop Entry format asks
    // (quoted always, or only where a character needs it); nothing for an argument no Exec
    // line can hold (a control character).
    static std::optional<QString> quotedExecArgument(const QString& argument, bool alwaysQuote = false);
    // The Exec value that starts `program` with no arguments; nothing for a program no entry
    // can start.
    static std::optional<QString> execValue(const QString& program);

private:
    QString program() const;
    bool fail(QString why);

    QString m_program;
    QString m_lastError;
};
