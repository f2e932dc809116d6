/*
 * Defines the editor's shared values once at namespace scope, so a new window starts with whatever
 * the last one left in them.
 */
#include "tageditor/TagEditorState.h"

namespace tageditor {

int TagEditorMode = 0;
int TagEditorItemCount = 0;
int TagVersion = 3;

Collection<QByteArray> ArtistURLList;
int ArtistURLIndex = 0;
int ArtistURLCount = 0;
bool ArtistURLEmpty = true;
Collection<QByteArray> CommercialInfoURLList;
int CommercialInfoURLIndex = 0;
int CommercialInfoURLCount = 0;
bool CommercialInfoURLEmpty = true;
Collection<QByteArray> AlbumArtList;
int AlbumArtIndex = 0;
int AlbumArtCount = 0;
bool AlbumArtEmpty = true;
Collection<QString> AlbumArtMIMETypes;
Collection<int> AlbumArtPictureTypes;
Collection<int> AlbumArtFrameIndexes;
// Starts as an empty object rather than a null pointer, so it can be dereferenced before a tag has
// been read.
std::shared_ptr<MultiFrameData> AlbumArtFrames = std::make_shared<MultiFrameData>();

std::array<QString, CopiedTagFields> CopiedTag;

} // namespace tageditor
