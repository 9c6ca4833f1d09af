#include "Kit/LatPickerBinding.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

TEST(LatPickerBinding, ShowsTheStoredChoiceFollowsTheStoreAndWritesOnlyTheUsersChoice)
{
    using Padding = LatSettings::PaddingPreset;
    LatSettingsStore& store = LatSettingsStore::shared();
    store.update([](LatSettings& s) { s.padding = Padding::spacious; });
    auto picker = std::make_unique<LatSegmentedPicker>(QStringList{"Comfy", "Spacious"});
    QSignalSpy writes(&store, &LatSettingsStore::settingsChanged);

    // Only two of the three cases are offered.
    latBindPicker(picker.get(), QList<Padding>{Padding::comfy, Padding::spacious},
                  store.binding(&LatSettings::padding));
    EXPECT_EQ(picker->currentIndex(), 1);
    EXPECT_EQ(writes.count(), 0) << "showing the stored value writes nothing";

    store.update([](LatSettings& s) { s.padding = Padding::comfy; });
    EXPECT_EQ(picker->currentIndex(), 0);
    EXPECT_EQ(writes.count(), 1) << "following the store writes nothing back";
    // A value that is none of the choices leaves the picker as it was.
    store.update([](LatSettings& s) { s.padding = Padding::none; });
    EXPECT_EQ(picker->currentIndex(), 0);

    // The user's choice is written through the binding.
    picker->setCurrentIndex(1);
    EXPECT_EQ(store.settings().padding, Padding::spacious);

    // The connections go with the picker.
    picker.reset();
    store.update([](LatSettings& s) { s.padding = Padding::comfy; });
    EXPECT_EQ(store.settings().padding, Padding::comfy);
}
