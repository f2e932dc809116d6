/*
 * Forwards genre lookups to the genres functions, starts a read whenever the file name is set or a
 * refresh is asked for, and empties the fields before that read.
 */
#include "tags/clsID3.h"

#include "tags/Genres.h"

clsID3::clsID3() = default;

QString clsID3::GenreName(int GenreID) { return genres::GenreName(GenreID); }

int clsID3::ToGenreID(const QString& Genre) { return genres::ToGenreID(Genre); }

void clsID3::setFileName(const QString& path)
{
    m_FileName = path;
    ReadFileTags();
}

void clsID3::RefreshID3Tags() { ReadFileTags(); }

void clsID3::ResetFields()
{
    for (QString& text : m_Text)
        text.clear();
    m_GenreID = 255;
    // New lists, not cleared ones, so a caller holding an old list keeps its contents.
    m_CommercialInfo = std::make_shared<MultiFrameData>();
    m_ArtistURL = std::make_shared<MultiFrameData>();
    m_AttachedPictures = std::make_shared<MultiFrameData>();
    m_PicturesAsRead.clear();
    m_ID3v1Exists = false;
    m_ID3v2Exists = false;
    m_Lyrics3v1Exists = false;
    m_Lyrics3v2Exists = false;
    m_Lyrics3Timestamps = false;
}
