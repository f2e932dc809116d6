// The wave editor's format dialog: rate and channels of the sound (16 bits), converted through
// libswresample.
#include "wavplayer/NCTWavPlayer.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace wavplayer {

namespace {

constexpr int Rates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};

int AskFormat(QWidget* parent, int& rate, int& channels)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ConvertFormatDialog"));
    dialog.setWindowTitle(QStringLiteral("Convert Format"));
    auto* form = new QFormLayout(&dialog);
    auto* rates = new QComboBox(&dialog);
    rates->setObjectName(QStringLiteral("cboRate"));
    for (int r : Rates)
        rates->addItem(QStringLiteral("%1 Hz").arg(r), r);
    rates->setCurrentIndex(std::max(0, rates->findData(rate)));
    auto* layouts = new QComboBox(&dialog);
    layouts->setObjectName(QStringLiteral("cboChannels"));
    layouts->addItem(QStringLiteral("Mono"), 1);
    layouts->addItem(QStringLiteral("Stereo"), 2);
    layouts->setCurrentIndex(channels == 1 ? 0 : 1);
    auto* bits = new QComboBox(&dialog);
    bits->addItem(QStringLiteral("16 bits"));
    form->addRow(QStringLiteral("Sample rate"), rates);
    form->addRow(QStringLiteral("Channels"), layouts);
    form->addRow(QStringLiteral("Bits"), bits);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return 1;
    rate = rates->currentData().toInt();
    channels = layouts->currentData().toInt();
    return 0;
}

} // namespace

int NCTWavPlayer::ConvertFormatDialog()
{
    if (!m_sound.isOpen())
        return 1;
    int rate = m_sound.rate();
    int channels = m_sound.channels();
    const int answer = FormatDialogAnswer ? FormatDialogAnswer(rate, channels) : AskFormat(this, rate, channels);
    if (answer != 0)
        return answer;
    ConvertFormat(rate, channels);
    return 0;
}

} // namespace wavplayer
