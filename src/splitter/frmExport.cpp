/*
 * Lets the user pick the output format and the sample layout of a save through groups of radio
 * buttons. The constructor builds the groups, checks a default in each and then lets the
 * program-wide export settings override it. OK reads the buttons back into the same settings, so
 * the next opening starts from that choice. Every cancelling path goes through Cancel_Click, which
 * leaves the format, rate, channels and bits as they were.
 */
#include "splitter/frmExport.h"

#include "splitter/SplitterState.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace splitter {

namespace {

// Radio buttons with the same parent exclude each other, so the group box must be the button's
// parent: that is what allows one choice per box instead of one for the whole dialog.
QRadioButton* Option(QWidget* group, QLayout* layout, const char* name, const QString& caption)
{
    auto* option = new QRadioButton(caption, group);
    option->setObjectName(QLatin1String(name));
    layout->addWidget(option);
    return option;
}

QGroupBox* Group(const QString& title, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    // The layout installs itself on the box, which then owns it; the constructor gets it back
    // through layout().
    new QVBoxLayout(group);
    return group;
}

} // namespace

frmExport::frmExport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Save stored splits"));
    // Only a title is asked for, without a close button, so the dialog is left by its two buttons
    // or the keyboard.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);

    QGroupBox* format = Group(QStringLiteral("Output format"), this);
    OptionMp3 = Option(format, format->layout(), "OptionMp3", QStringLiteral("MP3"));
    OptionWav = Option(format, format->layout(), "OptionWav", QStringLiteral("Uncompressed Wave - WAV"));
    OptionWMA = Option(format, format->layout(), "OptionWMA", QStringLiteral("Windows Media Audio - WMA"));
    layout->addWidget(format);

    auto* resample = new QGroupBox(QStringLiteral("Resample Settings"), this);
    auto* row = new QHBoxLayout(resample);
    QGroupBox* rates = Group(QStringLiteral("Frequencies"), resample);
    Option48000 = Option(rates, rates->layout(), "Option48000", QStringLiteral("48000"));
    Option44100 = Option(rates, rates->layout(), "Option44100", QStringLiteral("44100"));
    Option22050 = Option(rates, rates->layout(), "Option22050", QStringLiteral("22050"));
    Option11025 = Option(rates, rates->layout(), "Option11025", QStringLiteral("11025"));
    QGroupBox* channels = Group(QStringLiteral("Channels"), resample);
    OptionStereo = Option(channels, channels->layout(), "OptionStereo", QStringLiteral("Stereo"));
    OptionMono = Option(channels, channels->layout(), "OptionMono", QStringLiteral("Mono"));
    QGroupBox* bits = Group(QStringLiteral("Bits per sample"), resample);
    Option16bits = Option(bits, bits->layout(), "Option16bits", QStringLiteral("16 bits"));
    Option8bits = Option(bits, bits->layout(), "Option8bits", QStringLiteral("8 bits"));
    for (QGroupBox* g : {rates, channels, bits})
        row->addWidget(g);
    layout->addWidget(resample);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("CommandOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmExport::CommandOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmExport::Cancel_Click);

    // The design's choice, then the stored one where it names a button.
    for (QRadioButton* on : {OptionMp3, Option44100, OptionStereo, Option16bits})
        on->setChecked(true);
    // The matches are worked out here, once, after all the buttons exist. A setting that was never
    // stored matches no row: a rate of 0 leaves 44100 checked.
    const struct {
        bool matches;
        QRadioButton* button;
    } stored[] = {
        {ExportSampleRate == 44100, Option44100}, {ExportSampleRate == 48000, Option48000},
        {ExportSampleRate == 22050, Option22050}, {ExportSampleRate == 11025, Option11025},
        {ExportChannelsBits[0] == 2, OptionStereo}, {ExportChannelsBits[0] == 1, OptionMono},
        {ExportChannelsBits[1] == 16, Option16bits}, {ExportChannelsBits[1] == 8, Option8bits},
        {ExportFormatName == QLatin1String("MP3"), OptionMp3}, {ExportFormatName == QLatin1String("WAV"), OptionWav},
        {ExportFormatName == QLatin1String("WMA"), OptionWMA},
    };
    // Checking a button unchecks the others in its box, so a stored choice replaces the default
    // without further work.
    for (const auto& s : stored) {
        if (s.matches)
            s.button->setChecked(true);
    }
}

void frmExport::CommandOK_Click()
{
    // The last arm of each choice is the default of its box, so a valid value is stored even if no
    // tested button is checked.
    ExportSampleRate = Option48000->isChecked()   ? 48000
                       : Option22050->isChecked() ? 22050
                       : Option11025->isChecked() ? 11025
                                                  : 44100;
    // Mono with 8 bits stores {1, 8}.
    ExportChannelsBits[0] = OptionMono->isChecked() ? 1 : 2;
    ExportChannelsBits[1] = Option8bits->isChecked() ? 8 : 16;
    ExportFormatName = OptionWav->isChecked()   ? QStringLiteral("WAV")
                       : OptionWMA->isChecked() ? QStringLiteral("WMA")
                                                : QStringLiteral("MP3");
    // The settings are written before the dialog ends, so the caller can read them as soon as
    // exec() returns.
    accept();
}

void frmExport::Cancel_Click()
{
    ExportCancelled = -1;
    // The base class is named on purpose: a plain reject() would call the override below, which
    // calls this method again without end.
    QDialog::reject();
}

void frmExport::reject()
{
    Cancel_Click();
}

} // namespace splitter
