// GoogleTest with a QApplication, for every test program that needs Qt: the
// widget tests need one for their whole run.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The store of the running program finds the user's config folder once,
    // at its first use, from XDG_CONFIG_HOME: a temporary folder set before
    // anything opens the store keeps every test (and every program a test
    // starts) away from the user's own settings.
    QTemporaryDir configHome;
    if (!configHome.isValid()) return 2;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
