/*
 * Copies the converter's stored values onto the conversion server and reads its MP3 settings back.
 * The MP3 traffic in both directions runs over one list of field pairs, walked with a different
 * visitor for each direction, so the two cannot drift apart. The pushes read program-wide settings
 * at the moment of the call, so these must be loaded first.
 */
#include "converter/ConverterServer.h"

#include "converter/ConverterSettings.h"

#include "audioconvert/NCTAudioConvert3.h"

namespace converter {

// Later changes to MP2Bitrate, G723Bits or G726Bits reach the server with the next call.
void PushOtherFormats(audioconvert::NCTAudioConvert3& server, int frequency, int channels, int aifcType)
{
    server.SetAdpcmFormat(frequency, channels);
    server.SetGsmFormat(frequency);
    server.SetVoxFormat(frequency);
    server.SetUlawFormat(frequency, channels);
    server.SetAlawFormat(frequency, channels);
    server.SetMp2Format(frequency, MP2Bitrate, channels);
    server.SetG723Format(frequency, G723Bits);
    server.SetG726Format(frequency, G726Bits);
    server.SetAifcFormat(aifcType, frequency, channels, 16);
    server.SetRawFormat(1, frequency, channels, 16);
    server.SetG721Format(frequency);
    server.SetPcmFormat(frequency, channels, 16);
}

namespace {

// The stored settings and the settings object's properties, side by side.
template <typename Settings, typename Visit> void EachMp3Pair(StoredMp3Settings& s, Settings& o, Visit visit)
{
    // A pair added here takes part in both push and refresh; its property's type, bool or not,
    // decides how it is converted.
    visit(s.MP3Bitrate, o.Bitrate);
    visit(s.MP3SampleRate, o.SampleRate);
    visit(s.MP3VbrMethod, o.VbrMethod);
    visit(s.MP3VbrQuality, o.VbrQuality);
    visit(s.MP3MaxVbrBitrate, o.MaxVbrBitrate);
    visit(s.MP3AthControl, o.AthControl);
    visit(s.MP3Channels, o.Channels);
    visit(s.MP3AbrBitrate, o.AbrBitrate);
    visit(s.MP3Quality, o.Quality);
    visit(s.MP3StrictIso, o.StrictIso);
    visit(s.MP3ShortBlocks, o.ShortBlocks);
    visit(s.MP3BitReservoir, o.BitReservoir);
    visit(s.MP3DifferentBlockTypes, o.AllowDifferentBlockTypes);
    visit(s.MP3CrcProtection, o.CrcProtection);
    visit(s.MP3Emphasis, o.Emphasis);
    visit(s.MP3LowpassFrequency, o.LowpassFrequency);
    visit(s.MP3LowpassWidth, o.LowpassWidth);
    visit(s.MP3WriteVbrHeader, o.WriteVbrHeader);
    visit(s.MP3EnforceMinBitrate, o.EnforceMinBitrate);
    visit(s.MP3HighpassFrequency, o.HighpassFrequency);
    visit(s.MP3HighpassWidth, o.HighpassWidth);
    visit(s.MP3ChannelMode, o.ChannelMode);
}

} // namespace

void PushStoredMp3(audioconvert::Mp3SettingsObject& settings)
{
    // Stored switches are ints, so any value but 0 turns a bool property on: -1 and 1 both do.
    EachMp3Pair(StoredMP3, settings, [](int stored, auto& property) {
        if constexpr (std::is_same_v<std::decay_t<decltype(property)>, bool>)
            property = stored != 0;
        else
            property = stored;
    });
}

void RefreshStoredMp3(const audioconvert::Mp3SettingsObject& settings)
{
    // Switches come back normalised: a stored 1 pushed as true returns as -1.
    EachMp3Pair(StoredMP3, settings, [](int& stored, const auto& property) {
        if constexpr (std::is_same_v<std::decay_t<decltype(property)>, bool>)
            stored = property ? -1 : 0;
        else
            stored = property;
    });
}

} // namespace converter
