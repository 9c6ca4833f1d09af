/*
 * Holds the fixed table of shortcut rows that the sheet shows. all() builds it once as a
 * function-local static and returns it by reference, so every caller shares one list. Its order is
 * the display order, and no row's keys include the modifiers.
 */
#include "Onboarding/OnboardingShortcutReference.h"

#include <QList>

const QList<OnboardingShortcutReference::Row>& OnboardingShortcutReference::all()
{
    static const QList<Row> rows{
        {QStringLiteral("Focus"), {QStringLiteral("←"), QStringLiteral("→")}},
        {QStringLiteral("Move"), {QStringLiteral("⇧"), QStringLiteral("←"), QStringLiteral("→")}},
        {QStringLiteral("Width"), {QStringLiteral("R")}},
        {QStringLiteral("Fill"), {QStringLiteral("F")}},
        {QStringLiteral("Centre"), {QStringLiteral("C")}},
        {QStringLiteral("Float"), {QStringLiteral("T")}},
        {QStringLiteral("Tabs"), {QStringLiteral("⇧"), QStringLiteral("T")}},
        {QStringLiteral("Stack left / right"), {QStringLiteral("["), QStringLiteral("]")}},
        {QStringLiteral("Pop out left / right"), {QStringLiteral("⇧"), QStringLiteral("["), QStringLiteral("]")}},
        {QStringLiteral("Other display"), {QStringLiteral("N")}},
        {QStringLiteral("Workspaces"), {QStringLiteral("1–9")}},
    };
    return rows;
}
