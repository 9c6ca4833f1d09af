/*
 * Flattens outside text to one line and doubles each ampersand.
 */
#include "Kit/LatMenuTitle.h"

#include "Core/Services/LatDiagnostics.h"

QString latPlainMenuTitle(const QString& text)
{
    QString plain = LatDiagnostics::singleLine(text);
    plain.replace(u'&', QStringLiteral("&&"));
    return plain;
}
