/*
 * Turns visible key glyphs and signs into words for a screen reader. onboardingSpokenKeys splits
 * range legends at an en dash and hands the whole list to KeyCombo::spokenText.
 * onboardingSpokenText walks a text grapheme by grapheme: it names key glyphs through the same
 * KeyCombo call, rewrites fractions, digit ranges and middle dots, and copies everything else.
 */
#include "Onboarding/OnboardingSpokenText.h"

#include "Base/LatText.h"
#include "Kit/KeyCombo.h"

#include <QString>
#include <QStringList>

namespace {

const QString kEnDash = QStringLiteral("–");

} // namespace

QString onboardingSpokenKeys(const QStringList& legends)
{
    QStringList keys;
    for (const QString& legend : legends) {
        const qsizetype dash = legend.indexOf(kEnDash);
        // A dash splits a legend only when something stands on both sides of it: "1–9" becomes
        // "1", "…", "9", while a lone "–" or "9–" stays whole.
        if (legend.size() > 1 && dash > 0 && dash < legend.size() - 1)
            keys << legend.left(dash) << QStringLiteral("…") << legend.mid(dash + 1);
        else
            keys << legend;
    }
    return KeyCombo::spokenText(QString(), false, keys);
}

QString onboardingSpokenText(const QString& text)
{
    const QStringList graphemes = latGraphemes(text);
    const auto isDigit = [&](qsizetype i) {
        // A digit here is a one-code-unit grapheme. An index outside the text counts as no digit,
        // so a dash at either end never reads "to".
        return i >= 0 && i < graphemes.size() && graphemes[i].size() == 1 && graphemes[i].front().isDigit();
    };
    QString out;
    // A word said for a sign stands apart from what comes before and after it.
    bool spaceAfterWord = false;
    const auto addWord = [&](QString word) {
        // The first word of the output is capitalised, so "½ size" comes out as "Half size".
        if (out.isEmpty())
            word.front() = word.front().toUpper();
        else if (!out.back().isSpace())
            out += u' ';
        out += word;
        spaceAfterWord = true;
    };
    for (qsizetype i = 0; i < graphemes.size(); ++i) {
        const QString& g = graphemes[i];
        // An ellipsis is "to" only between two keys on a cap; in a sentence it stays.
        const QString key = g == QStringLiteral("…") ? g : KeyCombo::spokenText(QString(), false, {g});
        // A result that differs from the grapheme is taken as a key name; anything else falls
        // through to the later cases.
        if (key != g) {
            addWord(key);
            continue;
        }
        if (g == QStringLiteral("½") || g == QStringLiteral("⅔")) {
            addWord(g == QStringLiteral("½") ? QStringLiteral("half") : QStringLiteral("two thirds"));
            continue;
        }
        if (g == kEnDash && isDigit(i - 1) && isDigit(i + 1)) {
            addWord(QStringLiteral("to"));
            continue;
        }
        if (g == QStringLiteral("·")) {
            // "5 checks · all clear" is "5 checks, all clear"; a leading dot says nothing.
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            // A middle dot at the very start adds no comma, because nothing has been written yet.
            if (!out.isEmpty())
                out += u',';
            spaceAfterWord = false;
            continue;
        }
        // After a spoken word, a space goes before a following letter or digit but not before a
        // space or punctuation, so "←." ends as "Left Arrow.".
        if (spaceAfterWord && !g.front().isSpace() && !g.front().isPunct())
            out += u' ';
        spaceAfterWord = false;
        out += g;
    }
    // Trimming removes any space at either end that came from the text itself.
    return out.trimmed();
}
