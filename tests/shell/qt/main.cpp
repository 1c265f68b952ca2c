// The Qt tests of the application shell run headless inside one QApplication.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Offscreen, on the screens a test run may configure for the plugin ("offscreen:configfile=…"),
    // or on the X server of a run under Xvfb (TWF_TEST_SCREEN=xvfb).
    const bool onXvfb = qEnvironmentVariable("TWF_TEST_SCREEN") == QStringLiteral("xvfb");
    if (!onXvfb && !qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
