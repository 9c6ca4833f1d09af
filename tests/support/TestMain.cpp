// The one main of every test executable: a private HOME, then a QApplication on the
// offscreen platform, then GoogleTest.
#include "Base/LatSharedInstance.h"
#include "support/LatTestEnv.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Each case starts as a fresh launch would, also when a whole binary runs in one process.
class SharedInstanceReset : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { LatTestEnv::isolateHome(); }
    void OnTestEnd(const ::testing::TestInfo&) override { LatSharedInstances::resetForTests(); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SharedInstanceReset);
    LatTestEnv::isolateHome();
    // The offscreen platform, with the options a run may give it (the screen layout CTest's
    // scaled runs give through a configuration file).
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LAT_SYSTEM_APPEARANCE", "light");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lattimo"));
    QApplication::setApplicationName(QStringLiteral("Lattimo"));
    return RUN_ALL_TESTS();
}
