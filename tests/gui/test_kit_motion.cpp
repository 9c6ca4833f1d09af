/*
 * Tests that the reduce-motion service takes its setting from LAT_REDUCE_MOTION when set,
 * accepting several spellings and ignoring surrounding spaces. A scoped fake can stand in for the
 * shared service, which emits changed only when the value actually changes.
 */
#include "Platform/ReduceMotion.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "Platform/fake/LatScopedFake.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(LatReduceMotion, TheEnvironmentOverridesTheDesktop)
{
    struct Case
    {
        const char* value;
        bool on;
    };
    const Case cases[] = {{"1", true},  {"true", true},   {" YES ", true}, {"on", true},
                          {"0", false}, {"false", false}, {"no", false},   {"off", false}};
    for (const Case& c : cases) {
        qputenv("LAT_REDUCE_MOTION", c.value);
        EXPECT_EQ(LatReduceMotionService::makeDefault()->isOn(), c.on) << c.value;
    }
    // The variable is removed so later tests see the desktop's setting again.
    qunsetenv("LAT_REDUCE_MOTION");
}

TEST(LatReduceMotion, SharedServiceCanBeFakedAndAnnouncesChanges)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> fake;
    auto& service = LatReduceMotionService::shared();
    EXPECT_FALSE(service.isOn());
    QSignalSpy changed(&service, &LatReduceMotionService::changed);
    fake->setOn(true);
    // Setting the same value twice emits changed once, as the count below checks.
    fake->setOn(true);
    EXPECT_TRUE(service.isOn());
    EXPECT_EQ(changed.count(), 1);
}
