#pragma once
// The converter window over a player, with a fresh input and output folder per test, the run's settings
// at their plain values and every message box recorded as "title: text".

#include "player/ModalDriver.h"

#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/frmDialog.h"

#include "app/AppFolder.h"
#include "app/Wait.h"
#include "common/Fixtures.h"
#include "filepick/PickerHooks.h"
#include "filepick/SkinButton.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace converter;
using player::OutputFolder;

class ConversionRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (bool* flag : QuickFormatFlags())
            *flag = false;
        SameFolderAsSource = 0;
        MirrorFolders = 0;
        ConvertingCD = 0;
        ConverterHidden = 0;
        ContinueOnError = 0;
        PlayDoneSound = 0;
        ConvertStartPos = 0;
        ConvertEndPos = 100;
        filepick::ShowPickerMessage = [this](QWidget*, const QString& text, const QString& title,
                                             filepick::MessageIcon) {
            messages << title + ": " + text;
            lineAtMessage = window.viewEvent->text();
        };
        folder = QDir::cleanPath(fixtures::TempPath(QString::fromLatin1(
            ::testing::UnitTest::GetInstance()->current_test_info()->name())));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + "/in");
        QDir().mkpath(folder + "/out");
        OutputFolder = folder + "/out";
        {
            ModalDriver driver; // the folder dialog when the stored folder is missing
            window.Form_Load();
        }
        OutputFolder = folder + "/out";
        player::ChosenOutputFolder = OutputFolder; // what the run's same-folder rule falls back to
    }
    void TearDown() override { filepick::ShowPickerMessage = nullptr; }

    QString input(const QString& name) const { return folder + "/in/" + name; }
    // Paths under the input folder; the queue shows their file names.
    void queue(const QStringList& names)
    {
        for (const QString& name : names) {
            window.lstQueue->addItem(QFileInfo(name).fileName());
            window.lstFullFileName->addItem(input(name));
        }
        window.btnStartConversion->setEnabled(true);
    }
    bool waitForMessage()
    {
        return app::WaitUntil([this] { return !messages.isEmpty() && window.State() == frmDialog::RunState::Idle; },
                              60000);
    }
    QStringList outputs() const { return QDir(folder + "/out").entryList(QDir::Files, QDir::Name); }

    player::frmPlayerMain player;
    frmDialog window{&player};
    QString folder;
    QStringList messages;
    QString lineAtMessage;
};
