/*
 * Checks the app's fixed facts: the version read from the information list and its fallback,
 * product names and URLs, window identifiers, the onboarding flag and page order, and which
 * settings links onboarding opens. Most tests read shared services directly. The flag test
 * isolates a home first and flushes the background writer before looking for the file on disk.
 */
#include "Base/LatFileWriter.h"
#include "Core/App/LatApp.h"
#include "Core/App/LatOnboarding.h"
#include "Core/App/LatWindowId.h"
#include "Platform/InfoList.h"
#include "Platform/fake/FakeSettingsLink.h"
#include "Platform/fake/LatScopedFake.h"
#include "support/LatTestEnv.h"

#include <QFile>
#include <QJsonObject>
#include <QUrlQuery>
#include <gtest/gtest.h>

TEST(LatApp, VersionComesFromTheInformationListOrFallsBack)
{
    struct Case
    {
        QJsonObject info;
        QString expected;
    };
    // Only a string under CFBundleShortVersionString counts; a missing key, a number there, or
    // only CFBundleVersion all fall back to 0.1.0.
    const Case cases[] = {
        {QJsonObject{{"CFBundleShortVersionString", "2.3.4"}}, "2.3.4"},
        {QJsonObject{}, "0.1.0"},
        {QJsonObject{{"CFBundleShortVersionString", 7}}, "0.1.0"}, // not a string
        {QJsonObject{{"CFBundleVersion", "99"}}, "0.1.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LatInfoListService::shortVersion(c.info), c.expected);
}

TEST(LatApp, BuiltInformationListNamesTheVersionAndNoFeed)
{
    const QJsonObject info = LatInfoListService::shared().dictionary();
    EXPECT_TRUE(info.value("CFBundleShortVersionString").isString());
    EXPECT_TRUE(info.value("CFBundleVersion").isString());
    // The built list must carry no update feed key, and LatApp::version() must match its short
    // version string.
    EXPECT_FALSE(info.contains(LatInfoListService::feedUrlKey));
    EXPECT_EQ(LatApp::version(), info.value("CFBundleShortVersionString").toString());
}

TEST(LatApp, ProductConstantsFormValidTextsAndUrls)
{
    EXPECT_EQ(LatApp::name(), "Lattimo");
    EXPECT_EQ(LatApp::feedbackEmail(), LatApp::supportEmail());
    EXPECT_EQ(LatApp::supportUrl().toString(), "mailto:" + LatApp::supportEmail());
    EXPECT_TRUE(LatApp::madeBy().startsWith("Made by "));
    EXPECT_TRUE(LatApp::engineCredit().startsWith("Window engine based on Paneru (MIT), "));
    for (const QUrl& url : {LatApp::websiteUrl(), LatApp::makerUrl()}) {
        EXPECT_TRUE(url.isValid());
        EXPECT_EQ(url.scheme(), "https");
    }
    EXPECT_EQ(LatApp::websiteUrl().host(), LatApp::domain());

    const QUrl updates = LatApp::updatesUrl();
    EXPECT_EQ(updates.host(), LatApp::domain());
    EXPECT_EQ(updates.path(), "/updates");
    // The query carries the running version: version 2.3.4 gives "v=2.3.4&from=app".
    EXPECT_EQ(updates.query(), "v=" + LatApp::version() + "&from=app");
}

TEST(LatWindowId, Identifiers)
{
    EXPECT_EQ(LatWindowId::settings, "lat-settings");
    EXPECT_EQ(LatWindowId::onboarding, "lat-onboarding");
    EXPECT_EQ(LatWindowId::about, "lat-about");
    EXPECT_EQ(LatWindowId::feedback, "lat-feedback");
}

TEST(LatOnboarding, FlagIsFalseUntilSetAndSurvivesInUserDefaults)
{
    // A fresh home, so the flag starts unset whatever an earlier test stored.
    LatTestEnv::isolateHome();
    EXPECT_FALSE(LatOnboarding::isCompleted());
    LatOnboarding::setCompleted(true);
    EXPECT_TRUE(LatOnboarding::isCompleted());
    LatFileWriter::shared().flush(); // written in the background
    EXPECT_TRUE(QFile::exists(LatTestEnv::home() + "/.config/Lattimo/Lattimo.conf"));
    // After reset the flag reads false again and can be set a second time.
    LatOnboarding::reset();
    EXPECT_FALSE(LatOnboarding::isCompleted());
    LatOnboarding::setCompleted(true);
    EXPECT_TRUE(LatOnboarding::isCompleted());
}

TEST(LatOnboarding, PageListIsTheFlowOrder)
{
    const auto& pages = OnboardingPages::all();
    ASSERT_EQ(pages.size(), 7);
    EXPECT_EQ(pages.first(), OnboardingPage::welcome);
    EXPECT_EQ(pages.last(), OnboardingPage::done);
    // fromRaw maps 0 to 6 onto the list's order, and gives an empty result for 7 or -1.
    for (int raw = 0; raw < 7; ++raw)
        EXPECT_EQ(OnboardingPages::fromRaw(raw), pages[raw]);
    EXPECT_FALSE(OnboardingPages::fromRaw(7));
    EXPECT_FALSE(OnboardingPages::fromRaw(-1));
}

TEST(LatOnboarding, SettingsLinkOpensOnlyValidUrls)
{
    // For this scope the fake replaces the settings link service and records each URL it is asked
    // to open.
    LatScopedFake<LatSettingsLinkService, FakeSettingsLink> links;
    openOnboardingSettingsLink("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
    openOnboardingSettingsLink("");
    openOnboardingSettingsLink("not a url with spaces");
    openOnboardingSettingsLink("http://[broken");
    // Of the four strings only the first opens; empty text, text with spaces and an unclosed
    // bracket are refused.
    ASSERT_EQ(links->opened.size(), 1);
    EXPECT_EQ(links->opened.first().scheme(), "x-apple.systempreferences");
}
