/*
 * Constructs the player's main window and takes the recorder's end reports. The constructor works
 * in stages: the build methods create the controls, then come the engine and the two deck
 * controllers, then the setup of decks, mixer, equalizer and the rest, which can rely on both.
 * Start-up is only prepared here, by connecting tmrInitDelay, whose tick calls continueLoad. The
 * recorder handlers pass on the end of a job through shared values in app.
 */
#include "player/window/frmPlayerMain.h"

#include "app/SharedState.h"
#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "player/deck/EngineCalls.h"
#include "player/dialogs/frmMessage.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QTimer>

namespace player {

namespace {

// Design client area in twips.
constexpr double DesignWidth = 14850;
// At 15 twips to the pixel this design is 990 by 639 pixels.
constexpr double DesignHeight = 9585;

} // namespace

frmPlayerMain::frmPlayerMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPlayerMain"));
    setWindowTitle(QStringLiteral("Korvane"));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PlayerClient"));
    central->setAutoFillBackground(true);
    QPalette palette = central->palette();
    palette.setColor(QPalette::Window, skin::Background);
    palette.setColor(QPalette::Base, QColor(12, 13, 16));
    palette.setColor(QPalette::AlternateBase, QColor(20, 22, 27));
    palette.setColor(QPalette::Text, skin::Text);
    palette.setColor(QPalette::WindowText, skin::Text);
    palette.setColor(QPalette::Button, skin::PanelTop);
    palette.setColor(QPalette::ButtonText, skin::Text);
    palette.setColor(QPalette::Highlight, skin::Accent.darker(160));
    // Set on the central widget, so its children inherit these colours unless they set their own.
    central->setPalette(palette);
    setCentralWidget(central);
    resize(app::Px(DesignWidth), app::Px(DesignHeight));

    buildTimers();
    buildTopBar();
    buildListArea();
    buildToolColumn();
    buildBottomStrip();
    setupSongViews();

    Amp3dj1 = new Amp3dj(this);
    // The adapter is built on the engine control and the deck controllers on the adapter, so these
    // steps must keep their order.
    DeckEngine = std::make_unique<Amp3djCalls>(*Amp3dj1);
    for (int deck = 0; deck < 2; ++deck)
        Decks[deck] = std::make_unique<DeckController>(deck, *DeckEngine);
    setupDecks();
    setupMixer();
    setupEqualizer();
    setupClips();
    setupPlayListEditing();
    setupBeatMatch();
    setupAutoMix();
    setupSwitches();
    ActiveSoundRecorder1 = new recorder::ActiveSoundRecorder(this);
    connect(ActiveSoundRecorder1, &recorder::ActiveSoundRecorder::CddbConnectionChecked, this, [](int ok) {
        if (ok)
            CDDBAvailable = -1;
    });
    // Connected before any waiter, so that a wait woken by the same signal finds RecorderDone set.
    connect(ActiveSoundRecorder1, &recorder::ActiveSoundRecorder::ConvertDone, this,
            &frmPlayerMain::ActiveSoundRecorder1_ConvertDone);
    connect(ActiveSoundRecorder1, &recorder::ActiveSoundRecorder::RecordingStopped, this,
            &frmPlayerMain::ActiveSoundRecorder1_RecordingStopped);
    setupCDPanel();

    connect(tmrInitDelay, &QTimer::timeout, this, [this] {
        // Stopping the timer makes this a single tick. InitDelayDone is set before continueLoad,
        // so whatever that runs already finds the wait over.
        tmrInitDelay->stop();
        InitDelayDone = 1;
        continueLoad();
    });
    for (int i = 0; i < 4; ++i)
        connect(tmrPlay[i], &QTimer::timeout, this, [this, i] { tmrPlay_Timer(i); });

    // "Quit" closes the window the ordinary way, so that the shutdown saves everything.
    connect(mnuQuit, &QAction::triggered, this, &QWidget::close);
    connect(btnFile, &SkinImage::MouseDown, this, [this](int, int, int, int) { btnFile->setPicture(36); });
    connect(btnFile, &SkinImage::MouseUp, this, [this](int, int, int, int) { btnFile->setPicture(35); });
    // The point (0, height) is the button's lower left corner, so the menu opens right under it.
    connect(btnFile, &SkinImage::Click, this,
            [this] { mnuFile->popup(btnFile->mapToGlobal(QPoint(0, btnFile->height()))); });
    buildCommands();
    setupListTools();
}

// Defined here because the header only declares EngineCalls, and a unique_ptr needs the complete
// type to delete what it holds.
frmPlayerMain::~frmPlayerMain() = default;

void frmPlayerMain::Message(const QString& caption, const QString& message, int style)
{
    // The player:: prefix is needed: a bare Message would find this member, which takes three
    // arguments.
    player::Message(caption, message, style, this);
}

void frmPlayerMain::ActiveSoundRecorder1_ConvertDone(int)
{
    app::RecorderDone = 100;
    app::AACWaitTicks = 0;
    app::BurnConvertDone = 100;
}

void frmPlayerMain::ActiveSoundRecorder1_RecordingStopped()
{
    // BurnConvertDone is left alone, so the end of a plain recording does not pass for a finished
    // conversion.
    app::RecorderDone = 100;
}

} // namespace player
