// The store of the running program finds the user's config folder once, at
// its first use, from XDG_CONFIG_HOME; so a temporary folder is set before
// anything else runs and every test of this executable shares it. The
// user's own settings are never touched.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir configHome;
    if (!configHome.isValid()) return 2;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
