#pragma once
// The converter's own pictures, drawn here: the banner, the title, the output-mode tick and cross, the
// progress background and the protected-file picture. GUI thread.

#include <QPixmap>

namespace converter {

QPixmap BannerPicture(QSize size);
QPixmap TitlePicture(QSize size);
QPixmap TickPicture(QSize size);
QPixmap IndicatorPicture(QSize size);
QPixmap CrossPicture(QSize size);
QPixmap ProgressBackground(QSize size);
QPixmap ProtectedPicture(QSize size);

} // namespace converter
