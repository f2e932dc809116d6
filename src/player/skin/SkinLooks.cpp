/*
 * Turns a picture number into the recipe it is drawn from: a shape, a glyph, a tone and, for
 * animated pictures, a frame. Nothing is stored between calls, so the same number gives the same
 * look, and PaintSkinPicture asks for it anew at each paint. Single numbers are settled by the
 * switch; regular runs are worked out by the range checks after it. A new picture therefore needs
 * an entry here, and a new way of drawing also needs a branch in the painter.
 */
#include "player/skin/SkinLooks.h"

namespace player::skin {

Look LookOf(int index)
{
    // Tool buttons differ only in glyph and in being up or down. The frame is left out of the
    // braces and keeps its default of 0, as in the other entries that do not animate.
    auto tool = [](Glyph g, bool pressed) { return Look{Shape::Tool, g, pressed ? Tone::Pressed : Tone::Normal}; };
    switch (index) {
    case 1:
        return {Shape::RoundKey, Glyph::Play, Tone::Normal};
    case 2:
        return {Shape::RoundKey, Glyph::Play, Tone::Pressed};
    case 3:
        return {Shape::RoundKey, Glyph::Stop, Tone::Live};
    case 4:
        return {Shape::RoundKey, Glyph::Play, Tone::Amber};
    case 5:
        return {Shape::RoundKey, Glyph::OffsetPlay, Tone::Normal};
    case 6:
        return {Shape::RoundKey, Glyph::OffsetPlay, Tone::Pressed};
    case 9:
        return {Shape::RoundKey, Glyph::Pause, Tone::Normal};
    case 10:
        return {Shape::RoundKey, Glyph::Pause, Tone::Amber};
    case 11:
        return {Shape::Key, Glyph::Heart, Tone::Normal};
    case 12:
        return {Shape::Key, Glyph::Heart, Tone::Pressed};
    case 17:
        // In this pair the lit number comes first, while the EQ knob at 31 and 32 has the dim one
        // first. Check the order of each pair before deriving one state's number from the other.
        return {Shape::Switch, Glyph::None, Tone::Active};
    case 18:
        return {Shape::Switch, Glyph::None, Tone::Dim};
    case 21:
        return {Shape::RoundKey, Glyph::ClipPlay, Tone::Normal};
    case 22:
        return {Shape::RoundKey, Glyph::ClipPlay, Tone::Pressed};
    case 24:
        return {Shape::RoundKey, Glyph::Stop, Tone::Live};
    case 31:
        return {Shape::KnobEQ, Glyph::None, Tone::Dim};
    case 32:
        return {Shape::KnobEQ, Glyph::None, Tone::Active};
    case 35:
        return tool(Glyph::Folder, false);
    case 36:
        return tool(Glyph::Folder, true);
    case 39:
        return tool(Glyph::Convert, false);
    case 40:
        return tool(Glyph::Convert, true);
    case 41:
        return tool(Glyph::Tag, false);
    case 42:
        return tool(Glyph::Tag, true);
    case 43:
        return tool(Glyph::Lyrics, false);
    case 44:
        return tool(Glyph::Lyrics, true);
    case 45:
        return tool(Glyph::Wave, false);
    case 46:
        return tool(Glyph::Wave, true);
    case 49:
        return tool(Glyph::Gear, false);
    case 50:
        return tool(Glyph::Gear, true);
    case 51:
        return tool(Glyph::Help, false);
    case 52:
        return tool(Glyph::Help, true);
    case 53:
        return tool(Glyph::Alarm, false);
    case 54:
        return tool(Glyph::Alarm, true);
    case 55:
        // A third state of the alarm button besides 53 and 54: an amber glyph and glow on a raised
        // key, because only Tone::Pressed sinks a key.
        return {Shape::Tool, Glyph::Alarm, Tone::Amber};
    case 65:
        // For the volume and position knobs the held picture has the lower number, 65 against 66
        // and 67 against 68. The speed knob at 84 and 85 runs the other way.
        return {Shape::KnobVolume, Glyph::None, Tone::Pressed};
    case 66:
        return {Shape::KnobVolume, Glyph::None, Tone::Normal};
    case 67:
        return {Shape::KnobPosition, Glyph::None, Tone::Pressed};
    case 68:
        return {Shape::KnobPosition, Glyph::None, Tone::Normal};
    case 69:
        return {Shape::Key, Glyph::CrossFade, Tone::Normal};
    case 70:
        return {Shape::Key, Glyph::CrossFade, Tone::Pressed};
    case 71:
        return tool(Glyph::Picture, false);
    case 72:
        return tool(Glyph::Picture, true);
    case 73:
        return {Shape::Switch, Glyph::None, Tone::Live};
    case 74:
        return {Shape::Switch, Glyph::None, Tone::Dim};
    case 75:
        return tool(Glyph::Globe, false);
    case 76:
        return tool(Glyph::Globe, true);
    case 77:
        return tool(Glyph::Database, false);
    case 78:
        return tool(Glyph::Database, true);
    case 79:
        return {Shape::Key, Glyph::Swap, Tone::Normal};
    case 80:
        return {Shape::Key, Glyph::Swap, Tone::Active};
    case 82:
        return tool(Glyph::Disc, false);
    case 83:
        return tool(Glyph::Disc, true);
    case 84:
        return {Shape::KnobSpeed, Glyph::None, Tone::Normal};
    case 85:
        return {Shape::KnobSpeed, Glyph::None, Tone::Amber};
    case 86:
        return {Shape::RoundKey, Glyph::FadeStop, Tone::Live};
    case 87:
        return {Shape::RoundKey, Glyph::OffsetPlay, Tone::Live};
    case 88:
        return {Shape::RoundKey, Glyph::OffsetPlay, Tone::Amber};
    case 95:
        return {Shape::Led, Glyph::None, Tone::Dim};
    case 96:
        return {Shape::Led, Glyph::None, Tone::Live};
    case 97:
        return {Shape::Key, Glyph::Link, Tone::Dim};
    case 98:
        return {Shape::Key, Glyph::Link, Tone::Active};
    case 115:
        return {Shape::Led, Glyph::None, Tone::Dim};
    case 116:
        return {Shape::Led, Glyph::None, Tone::Amber};
    case 93:
        return {Shape::Key, Glyph::Search, Tone::Normal};
    case 94:
        return {Shape::Key, Glyph::SearchMore, Tone::Active};
    // Order selectors of the list tools: title, album, artist, Order Off and tempo, off then on.
    case 119:
    case 120:
    case 121:
    case 122:
    case 127:
        return {Shape::Key, Glyph::None, Tone::Normal};
    // The first four selectors turn on by adding 4, so 119 becomes 123, but tempo goes from 127 to
    // 128. One fixed offset does not serve all five.
    case 123:
    case 124:
    case 125:
    case 126:
    case 128:
        return {Shape::Key, Glyph::None, Tone::Active};
    case 129:
        return {Shape::Key, Glyph::None, Tone::Normal};
    case 130:
        return {Shape::Key, Glyph::None, Tone::Pressed};
    default:
        break;
    }
    // Number 99 gets frame -1, which paintLogo draws without the moving band. Numbers 100 to 106
    // become frames 0 to 6, the seven steps of the sweep.
    if (index >= 99 && index <= 106)
        return {Shape::Logo, Glyph::None, Tone::Normal, index == 99 ? -1 : index - 100};
    // Two runs of four frames with the same look: 107 to 110 give 0 to 3, and 111 to 114 give 0 to
    // 3 again, so 112 is drawn just like 108.
    if (index >= 107 && index <= 114)
        return {Shape::DeckArrow, Glyph::None, Tone::Live, (index - 107) % 4};
    // Clip bank buttons 1 to 8: selected, then not selected.
    if (index >= 131 && index <= 138)
        return {Shape::Key, Glyph::None, Tone::Active};
    // Button n is 130 + n when selected and 138 + n when not, so button 3 is 133 or 141.
    if (index >= 139 && index <= 146)
        return {Shape::Key, Glyph::None, Tone::Normal};
    // Numbers with no entry, such as 0 or 7, end here with Shape::None, and PaintSkinPicture then
    // draws nothing.
    return {};
}

} // namespace player::skin
