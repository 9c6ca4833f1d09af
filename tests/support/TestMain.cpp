// The one main of every test executable: a private HOME, then a QApplication on the
// offscreen platform, then GoogleTest.
#include "support/LatTestEnv.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    LatTestEnv::isolateHome();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LAT_SYSTEM_APPEARANCE", "light");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lattimo"));
    QApplication::setApplicationName(QStringLiteral("Lattimo"));
    return RUN_ALL_TESTS();
}
