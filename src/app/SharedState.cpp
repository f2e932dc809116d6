/*
 * Holds the storage of variables that subsystems read and write directly, without access
 * functions. The texts and lists start empty and the numbers start at 0.
 */
#include "app/SharedState.h"

namespace app {

// Entry i belongs to FileTypeNames[i], so entry 2 is the flag of "MP3".
std::array<int, FileTypeCount> FileTypeFilters = {};
QString StartFolder;
QString EditTagTitle;
QString EditTagArtist;
QString EditTagAlbum;
QString EditTagYear;
QString EditTagComment;
QString EditTagGenre;
QString EditTagTrack;
QString CurrentOutputFile;
QString TempWavFile;
QString AlbumTitle;
QString AlbumArtist;
QStringList AlbumTrackTitles;
QString AlbumComment;
QString AlbumYear;
int AlbumGenreIndex = 0;
QStringList AlbumTrackArtists;
// Indexed by the track number itself: track 1 is slot 1 here, but entry 0 in AlbumTrackTitles.
std::array<QString, RippedTrackSlots> RippedTrackFiles;
int RecorderDone = 0;
int AACWaitTicks = 0;
QString CommandLine;
int BurnConvertDone = 0;
int RipMP3BitRate = 0;
int RipMP3MaxVBR = 0;
int RipMP3VBR = 0;
int RipMP3Quality = 0;
int RipWMAFormat = 0;
int RipOGGByQuality = 0;
int RipOGGMode = 0;
int RipOGGBitRate = 0;
int RipOGGQuality = 0;
int RipAPELevel = 0;
int DirectRipping = 0;
int RipWMACodec = 0;
int QuickRipperShown = 0;
int CDFolderStyle = 0;
std::array<int, 5> CDDBFileNameParts = {};
QString LyricsDialogFile;
QString TagEditorExtension;
std::array<QString, MoreInfoCount> MoreInfoSaved;

} // namespace app
