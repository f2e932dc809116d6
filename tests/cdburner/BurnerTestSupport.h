#pragma once
// The burner window over a player window with a play list of its own, and a converter that writes WAV
// files of chosen sizes (sparse, so that a full disc costs no disc space) instead of the recorder.

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "cdburner/BurnConversions.h"
#include "cdburner/frmCDBurner.h"
#include "common/Fixtures.h"
#include "player/dialogs/frmMessage.h"
#include "player/playlist/DefaultList.h"
#include "player/playlist/PlayListView.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

class SizedConversions : public cdburner::BurnConversions {
public:
    // The WAV size written for a song (by file name); 1000 bytes for any other.
    std::map<QString, qint64> sizes;
    // While set, conversions never end (Abort tests).
    bool hold = false;
    QStringList started; // the songs, by file name, in the order converted
    int stops = 0;

    void Start(const QString& output, const QString& input) override
    {
        started << QFileInfo(input).fileName();
        QFile wav(output);
        if (wav.open(QIODevice::WriteOnly)) {
            const auto size = sizes.find(QFileInfo(input).fileName());
            wav.resize(size == sizes.end() ? 1000 : size->second);
        }
        if (hold)
            return;
        QTimer::singleShot(0, this, [this] {
            app::BurnConvertDone = 100; // as the player's recorder handler does
            emit Finished();
        });
    }
    void Stop() override { ++stops; }
};

// Answers the skinned message boxes as they open (OK unless told otherwise) and records their texts.
class Boxes : public QObject {
public:
    Boxes()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<player::frmMessage*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            texts << box->lblMessage->text();
            const bool cancel = cancelAt.contains(box->lblMessage->text());
            QTest::mouseClick(box->findChild<player::SkinImage*>(cancel ? QStringLiteral("btnCancel")
                                                                        : QStringLiteral("imgOK")),
                              Qt::LeftButton);
        });
        m_poll.start(5);
    }
    QStringList texts;
    QStringList cancelAt; // texts answered with Cancel

private:
    QTimer m_poll;
};

class BurnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        player::MessageAnswer = 0;
        app::BurnConvertDone = 0;
        QDir(app::AppFolder()).remove(QStringLiteral("plst.m3u"));
        player = std::make_unique<player::frmPlayerMain>();
    }
    void TearDown() override
    {
        delete window.data();
        player.reset();
    }

    // Loads the paths as the player's list.
    void loadList(const QStringList& paths)
    {
        QByteArray list;
        for (const QString& path : paths)
            list += path.toUtf8() + "\r\n";
        ASSERT_TRUE(fixtures::WriteFile(player::DefaultListFile(), list));
        bool loaded = false;
        player->LoadDefaultPlayList(0, player->ListView1, [&] { loaded = true; });
        ASSERT_TRUE(app::WaitUntil([&] { return loaded; }, 10000));
    }

    // A song file of that name in a folder of the test's own (its content does not matter to the fake).
    static QString song(const QString& folder, const QString& name)
    {
        QDir().mkpath(fixtures::TempPath(folder));
        const QString path = fixtures::TempPath(folder + QLatin1Char('/') + name);
        if (!QFileInfo::exists(path)) {
            EXPECT_TRUE(fixtures::WriteToneWav(path, 440, 0.05));
        }
        return path;
    }

    // Opens the burner on the list as the burn button does, with the fake converter, and starts the job.
    void open()
    {
        window = new cdburner::frmCDBurner(*player, conversions = new SizedConversions);
        if (!window->Form_Load())
            return;
        window->show();
    }

    // Waits until the job is idle: it ended, waits on the disc-full panel, or a refused burn left it open.
    bool settle(const std::function<bool()>& until)
    {
        return QTest::qWaitFor(until, 20000);
    }

    QStringList burnedTracks() const
    {
        QStringList names;
        for (const QString& track : window->AudioBurner1->Tracks())
            names << QFileInfo(track).fileName();
        return names;
    }

    Boxes boxes;
    std::unique_ptr<player::frmPlayerMain> player;
    QPointer<cdburner::frmCDBurner> window;
    SizedConversions* conversions = nullptr;
};
