#pragma once
// The pickers' picture buttons. A push button shows its pressed picture while the mouse holds it down
// and its normal picture otherwise; a lamp button (the insert-position group) shows an on or off lamp.
// The pictures are drawn here. GUI thread only.

#include <QAbstractButton>
#include <QPixmap>

class SkinButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { Push, Lamp };

    SkinButton(const QString& caption, QSize size, Kind kind = Kind::Push, QWidget* parent = nullptr);

    // Redraws both pictures for a new caption (the search button's "Stop Search" picture).
    void setCaption(const QString& caption);
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawPictures();

    QSize m_size;
    Kind m_kind;
    QPixmap m_normal;  // push: up; lamp: off
    QPixmap m_pressed; // push: down; lamp: on
};
