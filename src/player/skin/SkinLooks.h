#pragma once
// The looks of the skin's numbered pictures (shape, glyph, tone) and the glyphs drawn on keys; the
// painter's own parts, shared by SkinPainter.cpp and SkinGlyphs.cpp. GUI thread.

#include <QColor>
#include <QRectF>

class QPainter;

namespace player::skin {

enum class Shape {
    None,
    RoundKey,
    Key,
    Tool,
    Switch,
    Led,
    KnobVolume,
    KnobPosition,
    KnobSpeed,
    KnobEQ,
    Logo,
    DeckArrow
};
enum class Glyph {
    None,
    Play,
    Stop,
    Pause,
    OffsetPlay,
    FadeStop,
    Heart,
    ClipPlay,
    Folder,
    Convert,
    Tag,
    Lyrics,
    Wave,
    Picture,
    Database,
    Alarm,
    Disc,
    Gear,
    Globe,
    Help,
    CrossFade,
    Swap,
    Link,
    Search,
    SearchMore
};
enum class Tone { Normal, Pressed, Active, Live, Amber, Dim };

struct Look {
    Shape shape = Shape::None;
    Glyph glyph = Glyph::None;
    Tone tone = Tone::Normal;
    int frame = 0; // animation frame of the logo and deck arrows
};

// The look of picture `index` of ImageList1; Shape::None for unknown numbers.
Look LookOf(int index);

// Draws `glyph` in colour `c` inside the glyph box `g`.
void PaintGlyph(QPainter& painter, const QRectF& g, Glyph glyph, const QColor& c);

} // namespace player::skin
