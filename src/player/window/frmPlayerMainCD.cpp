// The player's CD panel: the tracks of the disc in the first drive, listed when the recorder's disc watch
// reports an insertion, from the title cache Cache/<disc id>.txt when the disc was seen before, else from
// the engine while the CD database is asked. Only a successful answer for the disc still in the drive
// writes its cache, so a failed or late answer never keeps a disc from being looked up again.
#include "player/window/frmPlayerMain.h"

#include "app/AppFolder.h"
#include "app/CdText.h"
#include "app/SharedState.h"
#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/tools/ToolHooks.h"
#include "recorder/ActiveSoundRecorder.h"
#include "savefile/SaveFile.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>

namespace player {

namespace {

// One cache line: a title never breaks into two lines.
QString CacheLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

constexpr qint64 MaxCacheBytes = 64 * 1024;

} // namespace

QString frmPlayerMain::FilterBadChars(const QString& text)
{
    return app::FilterBadChars(text, app::FilterForm::Long);
}

void frmPlayerMain::buildCDPanel()
{
    PanelCD = MakePanel(PanelTools, QStringLiteral("PanelCD"), PanelLook::Raised, 15, 2280, 5295, 1800);
    lblCDTitle = MakeLabel(PanelCD, QStringLiteral("lblCDTitle"), QString(), LabelRole::Title, 60, 45, 4700, 270);
    HideCDPanel =
        MakeImage(PanelCD, QStringLiteral("HideCDPanel"), 18, 4980, 45, 225, 225, QStringLiteral(" Hide CD "));
    lstCD = new QListWidget(PanelCD);
    lstCD->setObjectName(QStringLiteral("lstCD"));
    app::SetTwips(lstCD, 15, 330, 5250, 1455);
    PanelCD->hide();
    btnCD = MakeImage(PanelTools, QStringLiteral("btnCD"), 18, 5040, 2040, 225, 225, QStringLiteral(" Show CD "));
    btnCD->hide();
}

void frmPlayerMain::setupCDPanel()
{
    connect(ActiveSoundRecorder1, &recorder::ActiveSoundRecorder::CdDiscChanged, this, &frmPlayerMain::CdDiscChanged);
    connect(ActiveSoundRecorder1, &recorder::ActiveSoundRecorder::CddbInfoReady, this, &frmPlayerMain::CddbInfoReady);
    connect(ActiveSoundRecorder1, &recorder::ActiveSoundRecorder::CddbCoverReady, this, [this](int drive, int status) {
        if (CdWindowCoverReady)
            CdWindowCoverReady(*this, drive, status);
    });
    // Connected once here, so that a rip-done skipped after a Cancel is skipped whether or not the
    // extract window still exists.
    connect(ActiveSoundRecorder1, &recorder::ActiveSoundRecorder::RipProgress, this, [](int, int, int percent) {
        app::RipPercent = percent;
        if (ExtractUpdateProgress)
            ExtractUpdateProgress();
    });
    connect(ActiveSoundRecorder1, &recorder::ActiveSoundRecorder::RipDone, this, [] {
        if (app::SkipRipDone == 0 && ExtractRipDone)
            ExtractRipDone();
        app::SkipRipDone = 0;
    });
    connect(btnCD, &SkinImage::Click, this, [this] { PanelCD->show(); });
    connect(HideCDPanel, &SkinImage::Click, this, [this] { PanelCD->hide(); });
    connect(lstCD, &QListWidget::itemClicked, this, [this] {
        if (lstCD->count() > 0)
            CDTrackSelected = -1;
    });
    connect(lstCD, &QListWidget::itemDoubleClicked, this, [this] {
        CDTrackSelected = -1;
        PutToDeck();
    });
}

void frmPlayerMain::CdDiscChanged(int, int state)
{
    if (state == 0) {
        CDTrackSelected = 0;
        lstCD->clear();
        lblCDTitle->clear();
        CDDiscId.clear();
        PanelCD->hide();
        btnCD->hide();
        return;
    }
    if (state != 2 || lstCD->count() > 0)
        return;
    CDDiscId = ActiveSoundRecorder1->CdDiscId(0, 1);
    const QString cache = CDCachePath();
    const bool cached = !cache.isEmpty() && QFile::exists(cache);
    if (cached)
        LoadAlbum();
    else
        ActiveSoundRecorder1->CddbRequestInfo(0, 0);
    PanelCD->show();
    btnCD->show();
    if (!cached)
        ListCDTrackNames();
}

void frmPlayerMain::CddbInfoReady(int drive, int status)
{
    if (CdWindowInfoReady && CdWindowInfoReady(*this, drive, status))
        return;
    lblCDTitle->setText(FilterBadChars(ActiveSoundRecorder1->CddbDiscField(drive, 0)));
    if (status != 0 && drive == 0 && !CDDiscId.isEmpty() && ActiveSoundRecorder1->CdDiscId(0, 1) == CDDiscId)
        WriteCDCache();
}

void frmPlayerMain::ListCDTrackNames()
{
    lstCD->clear();
    const int n = Amp3dj1->CDTrackCount(0);
    for (int i = 1; i <= n; ++i)
        lstCD->addItem(Amp3dj1->CDTrackName(0, i));
}

void frmPlayerMain::WriteCDCache()
{
    lstCD->clear();
    const int n = Amp3dj1->CDTrackCount(0);
    if (n == Amp3dj::NoDisc)
        return;
    QStringList lines{CacheLine(lblCDTitle->text())};
    for (int i = 1; i <= n; ++i) {
        // The engine knows no CD database, so the answer's title wins where it has one.
        const QString answered = FilterBadChars(ActiveSoundRecorder1->CddbTrackTitle(0, i));
        const QString title = CacheLine(answered.isEmpty() ? Amp3dj1->CDTrackTitle(0, i) : answered);
        lstCD->addItem(title);
        lines << title;
    }
    const QString path = CDCachePath();
    if (path.isEmpty())
        return;
    savefile::Save(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

void frmPlayerMain::LoadAlbum()
{
    lstCD->clear();
    QFile file(CDCachePath());
    if (CDCachePath().isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.read(MaxCacheBytes);
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (lines.isEmpty())
        return;
    lblCDTitle->setText(lines.takeFirst());
    lstCD->addItems(lines);
}

QString frmPlayerMain::CDCachePath() const
{
    if (!app::IsDiscId(CDDiscId))
        return QString();
    return app::SafeChildPath(app::CacheFolder(), CDDiscId.toLower() + QStringLiteral(".txt"));
}

} // namespace player
