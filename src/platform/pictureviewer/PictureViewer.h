#pragma once
// The picture-viewer control: holds one picture, shows it at its own size from the control's top-left
// corner over a black ground, and changes it in place. Pictures come and go through Picture() and
// setPicture(), never through the system clipboard. GUI thread.

#include <QImage>
#include <QWidget>

namespace pictureviewer {

class PictureViewer : public QWidget {
    Q_OBJECT
public:
    explicit PictureViewer(QWidget* parent = nullptr, const QString& name = QString());

    const QImage& Picture() const { return m_picture; }
    void setPicture(const QImage& picture);

    // Loads a picture file (any format Qt reads, by its bytes); false, and nothing held, when it cannot.
    bool LoadImage(const QString& path);
    // Writes the held picture as a JPEG file at path + ".jpg", replacing it whole; false without a picture
    // or when the file cannot be written.
    bool SaveAsJpg(const QString& pathWithoutExtension) const;

    // Each acts on the held picture (nothing happens while it is empty); see PictureEffects.h.
    void Resize(int width, int height);
    void Crop(int left, int top, int width, int height);
    void Flip(); // top to bottom
    void Brightness(int value, int type);
    void Sharp(int value);
    void InnerBevel(int width, int smoothing);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply(const QImage& changed);

    QImage m_picture;
};

} // namespace pictureviewer
