#include "player/clips/ClipButtons.h"

#include "app/SettingsFile.h"
#include "player/state/PlayerState.h"

#include <QFileDialog>

#include <algorithm>

namespace player {

bool WriteClipButtons(const QString& path)
{
    app::SettingsWriter writer(path);
    for (const QString& clip : ClipFiles) {
        // A path with a line break would shift every later slot: such a slot is written empty.
        const bool breaks = clip.contains(QLatin1Char('\n')) || clip.contains(QLatin1Char('\r'));
        writer.writeText(breaks ? QString() : clip);
    }
    return writer.commit().ok();
}

void ReadClipButtons(const QString& path)
{
    app::SettingsReader reader(path);
    for (QString& clip : ClipFiles)
        reader.readText(clip);
}

QString ClipDisplayName(const QString& fileName)
{
    return fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
}

QString ClipButtonTip(const QString& slot)
{
    // Slots from older files hold backslash paths; the program's own hold slashes.
    const qsizetype cut = std::max(slot.lastIndexOf(QLatin1Char('/')), slot.lastIndexOf(QLatin1Char('\\')));
    QString name = cut < 0 ? QString() : ClipDisplayName(slot.mid(cut + 1));
    if (name.isEmpty())
        name = QStringLiteral("No clip assigned");
    return QLatin1Char(' ') + name + QLatin1Char(' ');
}

ClipFileDialog OpenClipFile = [](QWidget* parent, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
};

int ClipButtonSlot(int bankOffset, int button)
{
    return std::clamp(bankOffset, 0, ClipSlotCount - ClipButtonCount) + button - 1;
}

int ClipBankStart(int bank)
{
    return ClipButtonCount * (bank - 1);
}

} // namespace player
