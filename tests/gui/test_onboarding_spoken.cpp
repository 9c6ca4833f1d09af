// What a screen reader reads of the onboarding is in words: the spoken form of a text that shows
// key glyphs, and a walk over every page, under each modifier set, that finds no glyph in any
// accessible name, description, value or text.

#include "Core/Settings/LatSettingsStore.h"
#include "Onboarding/HowItWorksPage.h"
#include "Onboarding/HowItWorksTab.h"
#include "Onboarding/HowItWorksTabColumn.h"
#include "Onboarding/HowItWorksTabRule.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPageArea.h"
#include "Onboarding/OnboardingSegment.h"
#include "Onboarding/OnboardingSpokenText.h"
#include "Onboarding/OnboardingView.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "Platform/fake/LatScopedFake.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using ModKey = LatSettings::ModKey;

// What the eye may see and a screen reader must not read out as signs.
const QRegularExpression glyphs(QStringLiteral("[⌃⌥⌘⇧←→↑↓↩⇥⌫⌦⚠✓✔✗·½⅔]|\\d–\\d"));

struct Offence
{
    QString where;
    QString text;
};

void checkTexts(QAccessibleInterface* a, const QString& where, QList<Offence>& offences)
{
    const std::pair<QAccessible::Text, const char*> fields[]
        = {{QAccessible::Name, "name"}, {QAccessible::Description, "description"}, {QAccessible::Value, "value"}};
    for (const auto& [field, label] : fields) {
        const QString text = a->text(field);
        if (text.contains(glyphs))
            offences.append({where + " " + label, text});
    }
    if (QAccessibleTextInterface* text = a->textInterface()) {
        const QString all = text->text(0, text->characterCount());
        if (all.contains(glyphs))
            offences.append({where + " text", all});
    }
}

QString describe(QAccessibleInterface* a)
{
    QString what = QString::number(int(a->role()), 16);
    if (QObject* object = a->object())
        what = QString::fromLatin1(object->metaObject()->className());
    return what + " \"" + a->text(QAccessible::Name) + "\"";
}

// Everything a reader can reach from `a`: its texts and its children's, however deep.
void walk(QAccessibleInterface* a, QList<Offence>& offences, QSet<QAccessible::Id>& seen)
{
    if (!a || !a->isValid() || seen.contains(QAccessible::uniqueId(a)))
        return;
    seen.insert(QAccessible::uniqueId(a));
    checkTexts(a, describe(a), offences);
    for (int i = 0; i < a->childCount(); ++i)
        walk(a->child(i), offences, seen);
}

// The tree from the window down, and every widget's own interface too: a widget read as one
// element (a tab with its caption) hides its inner texts from the walk, not from a reader's
// review of the screen.
QList<Offence> offencesIn(QWidget* window)
{
    QList<Offence> offences;
    QSet<QAccessible::Id> seen;
    walk(QAccessible::queryAccessibleInterface(window), offences, seen);
    for (QWidget* widget : window->findChildren<QWidget*>())
        walk(QAccessible::queryAccessibleInterface(widget), offences, seen);
    return offences;
}

} // namespace

TEST(OnboardingSpokenText, KeyGlyphsAndSignsAreSaidInWords)
{
    const std::pair<QString, QString> cases[] = {
        {"Hold ⌃⌥ and press ← or → to move focus.",
         "Hold Control Option and press Left Arrow or Right Arrow to move focus."},
        {"jump between them with ⌘⌥1–9.", "jump between them with Command Option 1 to 9."},
        {"Press ⌥← and ⌥→ to move along the row.",
         "Press Option Left Arrow and Option Right Arrow to move along the row."},
        {"⌃⌥ recommended", "Control Option recommended"},
        {"⌃⌥", "Control Option"},
        {"½ width", "Half width"},
        {"Step through ½, ⅔ and full", "Step through half, two thirds and full"},
        {"5 checks · 1 to fix", "5 checks, 1 to fix"},
        {"Focus left or right · also H / L", "Focus left or right, also H / L"},
        {"· then", "then"},
        // What has no sign to say stays as it is: an ellipsis in a sentence, a dash in prose.
        {"Checking your Mac…", "Checking your Mac…"},
        {"Rows – one a workspace", "Rows – one a workspace"},
        {"4-finger swipe", "4-finger swipe"},
    };
    for (const auto& [shown, spoken] : cases) {
        SCOPED_TRACE(shown.toStdString());
        EXPECT_EQ(onboardingSpokenText(shown), spoken);
    }
}

// Every page under each modifier set, the How it works page in each scene (a tab describes
// itself by its caption only while active): nothing a reader reads holds a glyph.
TEST(OnboardingSpoken, NoPageReadsAGlyph)
{
    LatScopedFake<LatAccessibilityService, FakeAccessibility> access(true);
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce;
    OnboardingMotion::setStatic(true);
    const ModKey stored = LatSettingsStore::shared().settings().modKey;
    for (const ModKey modKey : {ModKey::ctrlAlt, ModKey::alt, ModKey::cmdAlt}) {
        LatSettingsStore::shared().update([modKey](LatSettings& s) { s.modKey = modKey; });
        for (const bool granted : {true, false}) {
            access->trusted = granted;
            for (OnboardingPage page : OnboardingPages::all()) {
                if (!granted && page != OnboardingPage::accessibility)
                    continue; // only that page reads the permission
                SCOPED_TRACE(OnboardingFlow::progressTitle(page).toStdString() + ", " + modKey.symbol().toStdString()
                             + (granted ? "" : ", without access"));
                OnboardingView view(page);
                view.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
                QList<std::function<void()>> states{[] {}};
                if (auto* how = qobject_cast<HowItWorksPage*>(view.pageWidget())) {
                    states.clear();
                    for (HowItWorksPage::DemoScene scene : HowItWorksPage::allScenes())
                        states.append([how, scene] { how->pick(scene); });
                }
                for (const auto& enter : states) {
                    enter();
                    for (const Offence& offence : offencesIn(&view))
                        ADD_FAILURE() << offence.where.toStdString() << ": " << offence.text.toStdString();
                }
            }
        }
    }
    LatSettingsStore::shared().update([stored](LatSettings& s) { s.modKey = stored; });
    OnboardingMotion::setStatic(false);
}
