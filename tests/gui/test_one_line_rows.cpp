// The rows that the design keeps on one line, in the windows at the size they first open at:
// every item of such a row on one line, and every text in it whole. Run at QT_SCALE_FACTOR 1,
// 1.5 and 2: the texts' advances are measured at the scale the test runs at.

#include "Core/App/LatSettingsNavigation.h"
#include "Core/App/LatWindowId.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatLabel.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatWindowRouter.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingChipPicker.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingShortcutLine.h"
#include "Onboarding/OnboardingShortcutSheet.h"
#include "Onboarding/OnboardingSwitch.h"
#include "Onboarding/PracticeLine.h"
#include "Onboarding/PracticeStateMark.h"
#include "Onboarding/PracticeSwap.h"
#include "Onboarding/ShortcutsChecklist.h"
#include "Onboarding/ShortcutsChecklistRow.h"
#include "Onboarding/ShortcutsHero.h"
#include "Onboarding/ShortcutsPage.h"
#include "Onboarding/StylePage.h"
#include "Onboarding/StyleRowNote.h"
#include "Onboarding/StyleWidthCard.h"
#include "Onboarding/StyleWidthPicker.h"
#include "Platform/fake/FakeKeyMonitor.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "SettingsWindow/AboutWindow.h"
#include "SettingsWindow/LatAboutContent.h"
#include "SettingsWindow/LayoutPage.h"
#include "SettingsWindow/SettingsBadge.h"
#include "SettingsWindow/SettingsChip.h"
#include "SettingsWindow/SettingsColors.h"
#include "SettingsWindow/SettingsFittingRow.h"
#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsRootView.h"
#include "SettingsWindow/SettingsRow.h"
#include "SettingsWindow/SettingsWindow.h"
#include "test_kit_support.h"
#include "test_onboarding_frame_support.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ModKey = LatSettings::ModKey;

QRect in(const QWidget* widget, const QWidget* root) { return {widget->mapTo(root, QPoint(0, 0)), widget->size()}; }

QString name(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        return button->text();
    if (const auto* text = qobject_cast<const LatLabel*>(widget))
        return text->text();
    return widget->accessibleName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                              : widget->accessibleName();
}

// Every item shown, and all on one line: the same top, and (items of different heights) the
// same middle.
::testing::AssertionResult onOneLine(const QList<const QWidget*>& items)
{
    if (items.isEmpty())
        return ::testing::AssertionFailure() << "no items";
    const QWidget* root = items.first()->window();
    const QRect first = in(items.first(), root);
    for (const QWidget* item : items) {
        const QRect r = in(item, root);
        if (!item->isVisible())
            return ::testing::AssertionFailure() << qPrintable(name(item)) << " isn't shown";
        const bool sameLine = r.height() == first.height() ? r.top() == first.top()
                                                           : std::abs(r.center().y() - first.center().y()) <= 1;
        if (!sameLine)
            return ::testing::AssertionFailure()
                   << qPrintable(name(item)) << " at y " << r.y() << " (" << r.height() << " high), "
                   << qPrintable(name(items.first())) << " at y " << first.y() << " (" << first.height() << " high)";
    }
    return ::testing::AssertionSuccess();
}

// A button whole: as wide as its label and padding ask (its size hint), never squeezed.
::testing::AssertionResult whole(const QWidget* button)
{
    if (button->width() < button->sizeHint().width())
        return ::testing::AssertionFailure() << qPrintable(name(button)) << " is " << button->width()
                                             << " wide for the " << button->sizeHint().width() << " its label needs";
    return ::testing::AssertionSuccess();
}

// A text on one line, whole: at least as wide as its advance.
::testing::AssertionResult wholeOnOneLine(const LatLabel* text)
{
    const qreal advance = QFontMetricsF(text->font()).horizontalAdvance(text->text());
    if (text->width() < advance)
        return ::testing::AssertionFailure()
               << "“" << qPrintable(text->text()) << "” is " << text->width() << " wide for an advance of " << advance;
    return ::testing::AssertionSuccess();
}

// A fitting row with its texts readable: the title whole on one line, the caption at least the
// readable width (or whole), and the control at its natural size beside or below them.
void expectReadable(const SettingsFittingRow* row)
{
    SCOPED_TRACE(row->row()->title().toStdString());
    EXPECT_TRUE(wholeOnOneLine(row->row()->titleText()));
    const LatLabel* caption = row->row()->captionText();
    if (caption->isVisibleTo(row)) {
        const qreal advance = QFontMetricsF(caption->font()).horizontalAdvance(caption->text());
        EXPECT_GE(caption->width(), std::min<qreal>(advance, SettingsFittingRow::readableCaptionWidth))
            << "“" << qPrintable(caption->text()) << "”";
    }
    EXPECT_EQ(row->control()->size(), row->control()->sizeHint());
    if (!row->controlBelow()) {
        EXPECT_LE(in(row->row()->titleText(), row).right(), in(row->control(), row).left());
    } else if (caption->isVisibleTo(row)) {
        // With the control below, the texts have the whole row beside the symbol.
        const qreal advance = QFontMetricsF(caption->font()).horizontalAdvance(caption->text());
        EXPECT_GE(caption->width(),
                  std::min<qreal>(advance, row->width() - SettingsRow::symbolFrameWidth - SettingsRow::spacing))
            << "“" << qPrintable(caption->text()) << "”";
    }
}

SettingsFittingRow* fittingRow(const QWidget* page, const QString& title)
{
    for (SettingsFittingRow* row : page->findChildren<SettingsFittingRow*>())
        if (row->row()->title() == title)
            return row;
    return nullptr;
}

template <class T>
QList<const QWidget*> widgets(const QList<T*>& list)
{
    return {list.cbegin(), list.cend()};
}

// build/artifacts/one-line-<name>-<appearance>@<scale>x.png: the widget and its children at
// the screen's scale (QT_SCALE_FACTOR), over the settings window's background.
void savePicture(QWidget& widget, const QString& name, bool dark)
{
    const qreal scale = widget.devicePixelRatioF();
    QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(SettingsColors::windowBackground.resolve());
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    kit::saveArtifact(image, QStringLiteral("one-line-%1-%2@%3x.png").arg(name, dark ? "dark" : "light").arg(scale));
}

// Posted layout work done: what a person sees once the window has painted.
void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Motion off: pages switch and rows move at once.
struct OneLineRows : ::testing::Test
{
    // A page of the settings window as the router first opens it (760 × 540).
    QWidget* settingsPage(SettingsSection section)
    {
        if (!root) {
            LatWindowRouter::shared().registerWindow(latSettingsWindow());
            root = static_cast<SettingsRootView*>(LatWindowRouter::shared().open(LatWindowId::settings));
            EXPECT_TRUE(QTest::qWaitForWindowExposed(root));
            // The offscreen screen (800 × 600 device pixels) is smaller than the window at 1.5
            // and 2, and the router fits the window into it: give it its first size back.
            root->resize(760, 540);
            settle();
            EXPECT_EQ(root->size(), QSize(760, 540));
        }
        LatSettingsNavigation::shared().setSelection(section);
        settle();
        return root->page();
    }

    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion{true};
    SettingsRootView* root = nullptr;
};

} // namespace

TEST_F(OneLineRows, LayoutWidthChipsAndRowTexts)
{
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        SCOPED_TRACE(dark ? "dark" : "light");
        auto* page = qobject_cast<LayoutPage*>(settingsPage(SettingsSection::layout));
        ASSERT_NE(page, nullptr);
        for (const bool canvas : {false, true}) {
            SCOPED_TRACE(canvas ? "canvas" : "columns");
            LatSettingsStore::shared().update([canvas](LatSettings& s) {
                s.setLayoutMode(canvas ? LatSettings::LayoutMode::canvas : LatSettings::LayoutMode::columns);
            });
            settle();
            savePicture(*page->scrollArea()->widget(), canvas ? "layout-canvas" : "layout", dark);
            for (const QList<SettingsChip*>* chips : {&page->defaultWidthChips(), &page->presetChips()}) {
                EXPECT_TRUE(onOneLine(widgets(*chips)));
                for (const SettingsChip* chip : *chips) {
                    EXPECT_TRUE(whole(chip));
                }
            }
            // The width rows' titles with the canvas badge beside them.
            for (const SettingsRow* row : page->findChildren<SettingsRow*>()) {
                if (!row->isVisible())
                    continue;
                EXPECT_TRUE(wholeOnOneLine(row->titleText()));
                if (SettingsBadge* badge = row->badgeView(); badge && badge->isVisible()) {
                    EXPECT_TRUE(onOneLine({row->titleText(), badge}));
                    EXPECT_TRUE(whole(badge));
                }
            }
        }
        for (const auto style : LatSettings::ActiveHighlight::allCases()) {
            LatSettingsStore::shared().update([style](LatSettings& s) { s.setActiveHighlight(style); });
            settle();
            for (const char* title : {"Space between windows", "Animation", "Style"}) {
                const SettingsFittingRow* row = fittingRow(page, QString::fromUtf8(title));
                ASSERT_NE(row, nullptr) << title;
                expectReadable(row);
            }
        }
    }
}

TEST_F(OneLineRows, GeneralRowsAndAboutPagePills)
{
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        SCOPED_TRACE(dark ? "dark" : "light");
        QWidget* general = settingsPage(SettingsSection::general);
        auto* generalPage = qobject_cast<SettingsPage*>(general);
        ASSERT_NE(generalPage, nullptr);
        savePicture(*generalPage->scrollArea()->widget(), "general", dark);
        const SettingsFittingRow* appearanceRow = fittingRow(general, QStringLiteral("Lattimo windows"));
        ASSERT_NE(appearanceRow, nullptr);
        expectReadable(appearanceRow);
        // The rows' compact pills: whole, and the two of the config file row on one line.
        QList<const QWidget*> fileButtons;
        for (const SettingsPillButton* pill : general->findChildren<SettingsPillButton*>()) {
            if (!pill->isVisible())
                continue;
            EXPECT_TRUE(whole(pill));
            if (pill->text() == "Reveal" || pill->text() == "Open in Editor")
                fileButtons << pill;
        }
        EXPECT_EQ(fileButtons.size(), 2);
        EXPECT_TRUE(onOneLine(fileButtons));

        QWidget* about = settingsPage(SettingsSection::about);
        savePicture(*root, "settings-about", dark);
        const auto* content = about->findChild<LatAboutContent*>();
        ASSERT_NE(content, nullptr);
        const QList<const QWidget*> pills{content->updateButton(), content->feedbackButton(), content->websiteButton()};
        EXPECT_TRUE(onOneLine(pills));
        for (const QWidget* pill : pills) {
            EXPECT_TRUE(whole(pill));
        }
    }
}

TEST_F(OneLineRows, AboutWindowPills)
{
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        LatAboutWindowView view;
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        settle();
        savePicture(view, "about-window", dark);
        const LatAboutContent* content = view.content();
        const QList<const QWidget*> pills{content->updateButton(), content->feedbackButton(), content->websiteButton()};
        EXPECT_TRUE(onOneLine(pills)) << (dark ? "dark" : "light");
        for (const QWidget* pill : pills) {
            EXPECT_TRUE(whole(pill)) << (dark ? "dark" : "light");
        }
    }
}

// Onboarding pages in the window's page area. The Style page's reference sheet, for each
// modifier set: the "Hold … then" line and every shortcut's label and caps on one line, each
// label whole. The practice page's checklist: each move's detail on one line, whole.
TEST_F(OneLineRows, OnboardingSheetAndChecklist)
{
    onboardingtest::StillPictures still;
    LatScopedFake<LatKeyMonitorService, FakeKeyMonitors> monitors;
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        onboardingtest::PageFrame<StylePage> frame;
        for (const ModKey modKey : StylePage::modKeyOrder()) {
            SCOPED_TRACE(modKey.rawValue().toStdString() + (dark ? ", dark" : ", light"));
            LatSettingsStore::shared().update([modKey](LatSettings& s) { s.modKey = modKey; });
            settle();
            const OnboardingShortcutSheet* sheet = frame.page->sheet();
            ASSERT_EQ(sheet->modKey(), modKey);
            savePicture(frame.window, "style-" + modKey.rawValue(), dark);
            EXPECT_TRUE(
                onOneLine(widgets(sheet->holdLine()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))));
            for (int column = 0; column < 2; ++column) {
                for (const OnboardingShortcutLine* line : sheet->lines(column)) {
                    EXPECT_EQ(line->shownLabel(), line->row().label);
                    EXPECT_TRUE(
                        onOneLine(widgets(line->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))));
                    EXPECT_GE(line->width(), line->sizeHint().width()) << qPrintable(line->row().label);
                }
            }
        }
    }

    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        onboardingtest::PageFrame<ShortcutsPage> frame(new ShortcutsPage([] {}));
        settle();
        const QList<PracticeLine*> lines = frame.page->findChildren<PracticeLine*>();
        ASSERT_FALSE(lines.isEmpty());
        for (const PracticeLine* line : lines) {
            if (line->isVisible()) {
                EXPECT_FALSE(line->isElided()) << qPrintable(line->text()) << (dark ? ", dark" : ", light");
            }
        }
    }
}
