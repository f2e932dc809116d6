#pragma once
// The player window's tag readers: each reads one song into the current-song fields below and the
// program-wide values of TagValues.h, which the caller reads right after the call. The caller picks
// the reader by nTag of the path: MP3, M4A or MP4, WMA, else the file-name fallback.
// GUI thread only; the player window owns one object and hands it its host and attribute object.

#include "tags/TagAttributeReader.h"

#include <QImage>
#include <QString>

namespace tags {

struct M4ATags;

// What the readers ask of and do to the player window.
class PlayerTagHost {
public:
    virtual ~PlayerTagHost() = default;
    // Program-wide switches: 1 = on.
    virtual int BPMMode() const = 0;
    virtual int DatabaseUpdating() const = 0;
    virtual int NowPlayingView() const = 0;
    // The selected row of the play list, from 1; 0 when none.
    virtual int SelectedListRow() const = 0;
    // Fills the lyrics box (centred, the lyrics font size and weight, caret at the start) and shows the
    // lyrics panel; ClearLyrics empties the box and hides the panel.
    virtual void ShowLyrics(const QString& lyrics) = 0;
    virtual void ClearLyrics() = 0;
    // The cover of a song panel (0 to 6); showing it hides the panel's cover-search button.
    virtual void ShowPanelCover(int panel, const QImage& cover) = 0;
    virtual void HideCoverSearch(int panel) = 0;
    // Clears the cover that the cover search handed back.
    virtual void ClearAlbumCover() = 0;
    virtual QImage CdPicture() const = 0;
    virtual QImage NoCoverPicture() const = 0;
};

class PlayerTags {
public:
    explicit PlayerTags(PlayerTagHost& host, TagAttributeReader* cTags = nullptr);

    // Current-song fields (flags: -1 = yes, 0 = no).
    QString ReadTitle;
    QString ReadArtist;
    QString ReadAlbum;
    QString CurrentLyrics;
    float SongBPM = 0;
    int CoverFound = 0;
    int ReadingSelected = 0;     // the selected song is read: lyrics yes, cover no
    int ReadingPlayingCover = 0; // the song a deck starts is read: a found cover goes to RemImage
    int PanelBeingFilled = 0;    // the song panel whose cover a found cover goes to
    int PlayingPanel = 0;
    QImage RemImage; // the playing song's cover

    // The upper-cased last three characters of the name; "" for a shorter name.
    static QString nTag(const QString& fileName);
    // The text without its first and last character; "" for texts shorter than 3 characters.
    static QString DropFirstAndLast(const QString& text);

    // MP3: the list reader (tempo only in tempo mode) and the selected song's reader (lyrics too).
    // Neither touches anything while the song database updates itself.
    void GetBPM(const QString& path);
    void GetIDV2(const QString& path);

    void GetOthersTag(const QString& path);
    // One song's tags by its type (MP3 GetIDV2; M4A, MP4 GetM4AID3; WMA GetWMABasicTag and GetWMATag),
    // then the file-name fallback when they found no title.
    void GetSongTags(const QString& path);
    void GetBPMOther(const QString& path);
    // MP3 files keep the tempo in their tag (127.6); other files keep its whole part in the tempo cache.
    // False when the song's tag could not be written.
    static bool SaveBPM(const QString& path, float& tempo);
    int ReadBinariesTags(const QString& path);
    void GetPlayingCover(const QString& path);

    // MP4/M4A: the full reader (cover or lyrics, comment) and the list reader.
    void GetM4AID3(const QString& path);
    void GetM4ABasic(const QString& path);

    // WMA: texts; cover, lyrics and tempo; the cover alone; the lyrics alone.
    void GetWMABasicTag(const QString& path);
    void GetWMATag(const QString& path);
    void GetWMAImage(const QString& path);
    void GetWMALyrics(const QString& path);

    // Handlers of the attribute object's events.
    void cTags_ReadTags(int wIndex, const QString& sName, int wStream, int wLangID, const QString& sType,
                        const QString& sValue);
    void cTags_ReadBinaryTags(int wIndex, int wStreamNum, const QString& pwszAttribName, const QString& pwszBinFile,
                              const QString& pwszBinMIME, const QString& pwszBinDescription, int wLangIndex);

private:
    void ClearSongTexts();
    // Title from the file name when the tag gave none.
    static QString FileTitle(const QString& path);
    void FillLyricsPanel(const QString& lyrics);
    // A found cover goes to RemImage while a starting song is read, else to the panel being filled.
    void ShowCover(const QImage& cover);
    void TakeM4ATexts(const QString& path, const M4ATags& tags, bool withComment);

    PlayerTagHost& m_host;
    TagAttributeReader* m_cTags;
    // The pictures of one song as its read reports them: the front cover when it has one, else the first.
    bool m_collectingPictures = false; // while ReadBinariesTags reads a song's pictures
    QImage m_firstPicture;
    QImage m_frontPicture;
};

} // namespace tags
