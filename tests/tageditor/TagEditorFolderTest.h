#pragma once
// A tag editor test in mode 0 on ".mp3", with nothing stored under the editor's settings and a folder of
// its own, named after the test, emptied before it runs.

#include "app/Settings.h"
#include "app/SharedState.h"
#include "common/Fixtures.h"
#include "tageditor/TagEditorState.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

class TagEditorFolderTest : public ::testing::Test {
protected:
    explicit TagEditorFolderTest(const char* folderPrefix) : m_prefix(QLatin1String(folderPrefix)) {}

    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        app::Settings().remove(QStringLiteral("MP3 Advanced Tag Editor"));
        tageditor::TagEditorMode = 0;
        app::TagEditorExtension = QStringLiteral(".mp3");
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder = fixtures::TempPath(m_prefix + name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }

    QString folder;

private:
    QString m_prefix;
};
