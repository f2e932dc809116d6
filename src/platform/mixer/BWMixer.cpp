/*
 * Reads and sets the playback volume of ALSA's "Master" element as a percentage, and lists the
 * elements that can capture. Open() has to come first: it finds the element, keeps it in m_master
 * and announces it through ControlChanged, and GetVolume() and SetVolume() then work through that
 * pointer. The element belongs to m_handle, so the handle stays open as long as the object lives.
 */
#include "mixer/BWMixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdarg>

namespace mixer {

namespace {

// ALSA prints its own complaints on stderr; a missing card is normal here.
void Quiet(const char*, int, const char*, int, const char*, ...)
{
}

snd_mixer_t* OpenDefault()
{
    snd_lib_error_set_handler(Quiet);
    snd_mixer_t* handle = nullptr;
    if (snd_mixer_open(&handle, 0) < 0)
        return nullptr;
    // The order matters: elements can be found only after the card is attached, the simple element
    // class registered and the controls loaded.
    if (snd_mixer_attach(handle, "default") < 0 || snd_mixer_selem_register(handle, nullptr, nullptr) < 0 ||
        snd_mixer_load(handle) < 0) {
        snd_mixer_close(handle);
        return nullptr;
    }
    return handle;
}

} // namespace

QStringList CaptureElements()
{
    QStringList names;
    snd_mixer_t* handle = OpenDefault();
    if (!handle)
        return names;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(handle); e; e = snd_mixer_elem_next(e)) {
        if (snd_mixer_selem_has_capture_volume(e) || snd_mixer_selem_has_capture_switch(e))
            names << QString::fromLocal8Bit(snd_mixer_selem_get_name(e));
    }
    snd_mixer_close(handle);
    return names;
}

BWMixer::BWMixer(QObject* parent) : QObject(parent)
{
}

BWMixer::~BWMixer()
{
    if (m_handle)
        snd_mixer_close(m_handle);
}

void BWMixer::Open()
{
    // A second call returns here and does not emit ControlChanged again.
    if (m_handle)
        return;
    m_handle = OpenDefault();
    if (!m_handle)
        return;
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, "Master");
    m_master = snd_mixer_find_selem(m_handle, id);
    // A Master with only a switch counts as missing, so isOpen() stays false.
    if (m_master && !snd_mixer_selem_has_playback_volume(m_master))
        m_master = nullptr;
    if (m_master)
        emit ControlChanged(0, 0, QStringLiteral("MasterVolume"), MasterLineId, MasterControlId, 0, readMaster());
}

int BWMixer::readMaster() const
{
    long lo = 0;
    long hi = 0;
    long value = 0;
    if (!m_master || snd_mixer_selem_get_playback_volume_range(m_master, &lo, &hi) < 0 || hi <= lo ||
        snd_mixer_selem_get_playback_volume(m_master, SND_MIXER_SCHN_FRONT_LEFT, &value) < 0)
        return 0;
    // Rounds down: with a range of 0..87 a value of 65 reads as 74, and setting 74 stores 64,
    // which reads back as 73. The hi <= lo test above keeps the divisor from being zero.
    return static_cast<int>((value - lo) * 100 / (hi - lo));
}

int BWMixer::GetVolume(int& lineId, int& controlId, int)
{
    if (lineId != MasterLineId || controlId != MasterControlId)
        return 0;
    return readMaster();
}

bool BWMixer::SetVolume(int& lineId, int& controlId, int, const QString& value)
{
    if (!m_master || lineId != MasterLineId || controlId != MasterControlId)
        return false;
    bool ok = false;
    // A number outside the range is clamped, so "150" sets 100; text that is no number clears ok
    // and is refused below before the volume is touched.
    const int percent = std::clamp(value.trimmed().toInt(&ok), 0, 100);
    long lo = 0;
    long hi = 0;
    if (!ok || snd_mixer_selem_get_playback_volume_range(m_master, &lo, &hi) < 0)
        return false;
    return snd_mixer_selem_set_playback_volume_all(m_master, lo + (hi - lo) * percent / 100) >= 0;
}

} // namespace mixer
