/*
 * Keeps one clip for all callers, empty until something fills it.
 */
#include "wavplayer/SoundClipboard.h"

namespace wavplayer {

SoundClip& SoundClipboard()
{
    static SoundClip clip;
    return clip;
}

} // namespace wavplayer
