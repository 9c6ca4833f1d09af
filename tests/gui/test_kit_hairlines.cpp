// One-point hairlines at fractional and whole scales: as many device pixels thick wherever
// they lie, in the kit's line widgets and in the settings sidebar.

#include "Core/App/LatSettingsNavigation.h"
#include "Kit/LatHairline.h"
#include "Onboarding/OnboardingPanelRule.h"
#include "SettingsWindow/SettingsDivider.h"
#include "SettingsWindow/SettingsSidebar.h"
#include "SettingsWindow/SettingsWindow.h"
#include "support/LatPixels.h"
#include "test_kit_support.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A 1.5× picture puts a widget at an odd y on a half device pixel, one at an even y on a whole
// one: lines at both kinds of place, on a transparent host.
struct Lines
{
    explicit Lines(const std::function<QWidget*(QWidget*)>& make)
    {
        host.resize(40, 40);
        for (int i = 0; i < count; ++i) {
            QWidget* line = make(&host);
            line->setGeometry(0, 3 * i + 1, host.width(), 1);
        }
    }
    static constexpr int count = 8;
    QWidget host;
};

} // namespace

TEST(Hairlines, AOnePointLineIsAsManyDevicePixelsThickAtEveryPlace)
{
    struct Kind
    {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
    };
    const Kind kinds[] = {
        {"LatHairline", [](QWidget* p) { return new LatHairline(p); }},
        {"SettingsDivider", [](QWidget* p) { return new SettingsDivider(p); }},
        {"OnboardingPanelRule", [](QWidget* p) { return new OnboardingPanelRule(p); }},
    };
    kit::Appearance appearance(false);
    for (const Kind& kind : kinds) {
        Lines lines(kind.make);
        for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x").arg(kind.name).arg(scale).toStdString());
            const QImage image = kit::render(lines.host, scale);
            const auto runs = latRunsDown(image, image.width() / 2, Qt::transparent);
            ASSERT_EQ(runs.size(), Lines::count);
            for (const auto& [top, length] : runs)
                EXPECT_EQ(length, latHairlinePixels(scale)) << "at device row " << top;
        }
    }
}

// The sidebar's hairlines between its rows, at 1.5× (where every other row starts on half a
// device pixel) and at 2×.
TEST(Hairlines, TheSettingsSidebarsLinesAreAllAlike)
{
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        SettingsSidebar sidebar(SettingsSection::general);
        sidebar.resize(200, sidebar.sizeHint().height());
        for (const qreal scale : {1.5, 2.0}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x").arg(dark ? "dark" : "light").arg(scale).toStdString());
            const QImage image = kit::render(sidebar, scale);
            kit::saveArtifact(image,
                              QStringLiteral("settings-sidebar-%1@%2x.png").arg(dark ? "dark" : "light").arg(scale));
            // Right of the titles, left of the lines' end: only the lines and the selected row
            // (the first), on the sidebar's own background (as under the last row).
            const int x = int((sidebar.width() - 28) * scale);
            QList<int> lengths;
            for (const auto& [top, length] : latRunsDown(image, x, image.pixelColor(x, image.height() - 1)))
                if (length < 4)
                    lengths << length;
            EXPECT_GE(lengths.size(), 5);
            for (int length : lengths)
                EXPECT_EQ(length, latHairlinePixels(scale));
        }
    }
}
