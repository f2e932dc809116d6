#pragma once
// The batch tag editor "MP3, WMA Tag Editor": a queue of MP3 or WMA files, the selected file's current
// tag on the left (index 0 of each field pair, locked) and the new tag on the right (index 1), written
// into the selected file or into every file from it on. All tag access goes through one attribute
// object, made anew at each activation; each file is updated whole or not at all. Modal; GUI thread.

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTemporaryDir;
class DriveList;
class FileList;
class FolderList;

namespace commondialog {
class CommonDialog;
}
namespace tagattr {
class ID3VX;
}

namespace tagtools {

class frmID3 : public QDialog {
    Q_OBJECT
public:
    explicit frmID3(QWidget* parent = nullptr);
    ~frmID3() override;

    // Browsing and the queue.
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    QPushButton* cmdAddSelected = nullptr;
    QPushButton* cmdAddAll = nullptr;
    QPushButton* cmdRemoveSelected = nullptr;
    QPushButton* cmdRemoveAll = nullptr;
    QListWidget* List1 = nullptr; // the names as shown
    QListWidget* List2 = nullptr; // hidden: the full paths, in step with List1
    std::array<QRadioButton*, 3> OptFilter{}; // 1 "MP3", 2 "WMA"

    // The field pairs: 0 current (locked), 1 new.
    std::array<QGroupBox*, 2> Frame1{};
    std::array<QLineEdit*, 2> txtTitle{}, txtYear{}, txtAlbum{}, txtArtist{}, txtComment{}, txtOrigArtist{},
        txtEncodedBy{}, txtCopyright{}, txtComposer{};
    std::array<QComboBox*, 2> cboGenre{};
    std::array<QLabel*, 2> imgCover{};
    std::array<QLabel*, 7> images{};  // 1 to 6: the current side's thumbnails
    std::array<QLabel*, 7> Images2{}; // 1 to 6: the new side's thumbnails
    QPushButton* cmdAddImage = nullptr;
    QPushButton* cmdClearImage = nullptr;
    QPushButton* cmdSaveImage = nullptr;

    // Copy buttons and the bottom row.
    QPushButton *cmdCopyTitleYear = nullptr, *cmdCopyAlbum = nullptr, *cmdCopyArtist = nullptr,
                *cmdCopyComment = nullptr, *cmdCopyOrigArtist = nullptr, *cmdCopyEncodedBy = nullptr,
                *cmdCopyCopyright = nullptr, *cmdCopyComposer = nullptr, *cmdCopyGenre = nullptr,
                *cmdCopyCover = nullptr, *cmdCopyAll = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdLyrics = nullptr;
    QPushButton* cmdUpdateTitle = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* Command1 = nullptr; // "Update All"
    QPushButton* cmdClear = nullptr;
    QLabel* Updating = nullptr;

    commondialog::CommonDialog* dlg = nullptr;     // the add-image dialog
    commondialog::CommonDialog* cdlSave = nullptr; // the save-cover dialog

    // Window state.
    tagattr::ID3VX* cTags = nullptr;
    bool AddAllDone = false;
    bool HasPictures = false;
    int PictureCount = 0;
    std::array<int, 7> PictureIndex{};
    int SelectedPicture = 0;

    void InitGenre();
    void SetFilter();
    // pictures false (an update of all files, which shows only the last file): the pictures are counted
    // and their indices kept, but not taken from the file, and the thumbnails are left as they were.
    void GetTag2(const QString& path, bool pictures = true);
    // Writes every new-side slot's JPEG, or deletes the slot file where the slot is empty: resized to the
    // program's cover size, or at the picture's own size with the cover size off.
    void SavePics();
    // The scratch JPEG of new-side slot k (1 to 6).
    QString TemPicPath(int k) const;

    // The buttons' actions.
    void AddSelected();
    void AddAll();
    void RemoveSelected();
    void RemoveAll();
    void QueueClick();
    void FilterClick();
    void UpdateFile();
    void UpdateTitle();
    void UpdateAll();
    void CopyCover();
    void CopyAll();
    void Clear();
    void AddImage();
    void ClearImage();
    void SaveImage();
    // Hands the selected song and its current artist and title to the lyrics editor.
    void SearchLyrics();

    // The picture a picture control shows (a null image when none), decoded on first use.
    QImage PictureOf(QLabel* label);

    // The full path of the selected queue entry, empty when none is selected.
    QString SelectedPath() const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override; // thumbnail clicks

private:
    void build();
    void NewTagObject();
    // Runs one file's writes in the attribute object's update scope (one read of the file, one write):
    // all the writes land, or none. Then reads the file again where show is set or nothing was written.
    // False when nothing was written.
    bool Update(const QString& path, const std::function<bool()>& steps, bool show = true);
    // "Update File" on path: the pictures and the fields not left out, in one update. True when written,
    // or when no file is named.
    bool WriteNewTag(const QString& path, bool show);
    // Between the writes of one update: the Tags and the picture count a read would give, from the
    // update's attributes in memory, with nothing shown.
    void ReadIndices(const QString& path);
    // Tells the user which of the files tried were not written (one file: by name alone).
    void NotWritten(const QString& title, const QStringList& paths, int tried);
    void buildFields(int side, QWidget* frame);
    // Puts each copy button level with the new-side field it fills.
    void placeCopyButtons();
    void connectControls();
    void ReadTag(int wIndex, const QString& sName, const QString& sValue, const QString& sType);
    void ReadBinaryTag(int wIndex, const QString& name, const QString& file);
    // Add (empty Tag) or modify (the Tag's index), then read the file again; false when the write failed.
    bool FieldRule(QWidget* current, const QString& newText, const QString& name, const QString& path);
    bool PictureStep(const QString& path);
    bool NewSideHasPicture();
    void ShowPicture(QLabel* label, const QImage& picture);
    QImage Decoded(const QByteArray& bytes);
    void Message(const QString& text, const QString& title, int icon);

    // A picture as the file holds it.
    struct PictureSource {
        QByteArray bytes;
    };
    static PictureSource SourceOf(const QLabel* label);
    static void SetSource(QLabel* label, const PictureSource& source);
    // Puts the picture on a current-side label, to be decoded when drawn or asked for.
    void ShowLater(QLabel* label, const PictureSource& source);
    void ShowPending();
    bool m_DrawPosted = false;
    bool m_IndicesOnly = false; // the read running counts the pictures in the attribute list

    QWidget* m_CopyStrip = nullptr;
    // each copy button and the new-side field it stands level with
    std::vector<std::pair<QPushButton*, QWidget*>> m_CopyLevels;

    std::unique_ptr<QTemporaryDir> m_Scratch;
    std::array<PictureSource, 7> m_ReadSources;  // the pictures of slots 1 to 6 the read running found
    std::array<bool, 7> m_Saved{}; // slot k's file was written by the last SavePics
    QHash<QByteArray, QImage> m_Decoded; // pictures decoded lately, by their bytes
    std::map<std::tuple<qint64, int, int>, QPixmap> m_Scaled; // by picture and label size
    // What the read running found: field -> text and Tag.
    QHash<QWidget*, std::pair<QString, QString>> m_Read;
};

} // namespace tagtools
