// Test entry point: a QApplication on the offscreen platform and a private program folder.
#include "app/WebEngineStart.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("KORVANE_AUDIO"))
        qputenv("KORVANE_AUDIO", "null");
    QTemporaryDir home;
    // A child that a test starts (fixtures::StartChildTest) works in its parent's program folder.
    const QByteArray shared = qgetenv("KORVANE_TEST_SHARED_HOME");
    qputenv("KORVANE_HOME", shared.isEmpty() ? home.path().toUtf8() : shared);
    // Web views render in software: test machines have no GPU.
    if (!qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--disable-gpu"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --disable-gpu");
    app::PrepareWebEngine();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
