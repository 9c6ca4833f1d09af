/*
 * Makes GoogleTest print QString and QStringList values with the config generator's quoting, a
 * list showing one quoted entry per indented line.
 */
#include "support/LatTestPrinters.h"

#include "Core/Engine/LatConfigGenerator.h"

void PrintTo(const QString& text, std::ostream* os) { *os << LatConfigGenerator::quote(text).toStdString(); }

void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "[\n";
    for (const QString& line : list)
        *os << "  " << LatConfigGenerator::quote(line).toStdString() << "\n";
    *os << "]";
}
