#pragma once
// What the converter pushes to its conversion server: the twelve targets that take a sampling frequency,
// and the stored MP3 settings in both directions. GUI thread only.

namespace audioconvert {
class Mp3SettingsObject;
class NCTAudioConvert3;
} // namespace audioconvert

namespace converter {

// The parameterised targets at one frequency and channel count, in their fixed order; MP2, G.723 and G.726
// take MP2Bitrate, G723Bits and G726Bits, AIFC the type `aifcType` (1 PCM ... 6 MS_ADPCM).
void PushOtherFormats(audioconvert::NCTAudioConvert3& server, int frequency, int channels, int aifcType);

// The stored MP3 settings 1 to 21 and 25 onto the server's settings object (switches on when not 0).
void PushStoredMp3(audioconvert::Mp3SettingsObject& settings);
// The same settings read back from the server's settings object (switches as -1 / 0); the dialog's own
// three values stay.
void RefreshStoredMp3(const audioconvert::Mp3SettingsObject& settings);

} // namespace converter
