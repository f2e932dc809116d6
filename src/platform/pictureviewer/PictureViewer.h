#pragma once
// The picture-viewer control: holds one picture, shows it over a black ground (at the control's top-left
// corner, or centred), and changes it in place. Pictures come and go through Picture() and setPicture(),
// files, and the system clipboard for the callers that ask for it. Each editing or drawing member records
// one undo step; a member that fails (nothing held, a result of no pixels or over MaxPixels, an unreadable
// file) leaves the picture as it was and returns false. Mouse events report positions in twips of the
// control. GUI thread.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <vector>

namespace pictureviewer {

enum ImageAlign { TopLeft = 0, Center = 4 };

class PictureViewer : public QWidget {
    Q_OBJECT
public:
    explicit PictureViewer(QWidget* parent = nullptr, const QString& name = QString());

    const QImage& Picture() const { return m_picture; }
    // Replaces the picture and forgets the undo steps.
    void setPicture(const QImage& picture);

    // Loads a picture file (any format Qt reads, by its bytes, or a Windows metafile: Metafile.h); false, and
    // nothing held, when it cannot.
    bool LoadImage(const QString& path);
    // The file last set; setting it loads that file as an undoable step, keeping the picture when the file
    // cannot be read.
    QString FileName() const { return m_fileName; }
    bool setFileName(const QString& path);

    int JpgQuality = 90; // 0..100, for the JPEG files written below
    // Writes the held picture as a JPEG file at path + ".jpg", replacing it whole; false without a picture
    // or when the file cannot be written.
    bool SaveAsJpg(const QString& pathWithoutExtension) const;
    // The same at exactly `path`.
    bool SaveAsJpgFile(const QString& path) const;
    // The bytes those files hold; empty without a picture.
    QByteArray JpgBytes() const;

    // The clipboard's picture becomes the held one (an undoable step); false when it holds none.
    bool PasteFromClipboard();
    // Puts the held picture on the clipboard; false without a picture.
    bool CopyToClipboard() const;

    int Align() const { return m_align; }
    void setAlign(int align);

    int GetCurrentImageWidth() const { return m_picture.width(); }
    int GetCurrentImageHeight() const { return m_picture.height(); }
    // The latest mouse position in pixels: over the control, and from the picture's top-left corner
    // (below 0 or beyond the picture's size outside it).
    double GetMouseXpos() const { return m_mouse.x(); }
    double GetMouseYpos() const { return m_mouse.y(); }
    double GetCurrentImageXpos() const { return m_mouse.x() - origin().x(); }
    double GetCurrentImageYpos() const { return m_mouse.y() - origin().y(); }

    // Each acts on the held picture; see PictureEffects.h.
    bool Resize(int width, int height);
    bool Crop(int left, int top, int width, int height);
    bool Flip(bool Vertically); // false: a left-right mirror
    bool Rotate90();
    bool Rotate180();
    bool Rotate270();
    bool Brightness(int value, int type);
    bool Contrast(int value, int type);
    bool Sharp(int value);
    bool InnerBevel(int width, int smoothing);
    bool AutoColorEnhance();
    bool AutoContrast();
    bool Illusion(int value);

    // Text drawing with the properties in force.
    QColor TextColor = Qt::black;
    QString TextFont;
    int TextSize = 12;
    bool TextBold = false;
    bool DrawText(int x, int y, const QString& text);
    bool DrawShadowText(int x, int y, const QString& text, const QColor& shadowColor);
    bool DrawWaterMarkText(int x, int y, const QString& text);

    // Back to the picture before the latest recorded step; false when none is left.
    bool Undo();

signals:
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt; X and Y in twips of the control.
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    // The control gave up the keyboard focus to another control.
    void Validate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Records the held picture as an undo step and shows `changed`; refuses a null or oversized result.
    bool apply(const QImage& changed);
    QPoint origin() const;

    QImage m_picture;
    std::vector<QImage> m_undo;
    QString m_fileName;
    int m_align = TopLeft;
    QPointF m_mouse;
};

} // namespace pictureviewer
