#pragma once
// "Select Files for Conversion": the converter's picker. Done replaces the converter's queue with the
// chosen files that pass the size filter, through the ClearQueue and AddToQueue signals. Done and
// Cancel only hide the window, so the converter keeps one instance and its chosen list carries over
// to the next opening; the close box empties it. GUI thread only.

#include "filepick/FilePicker.h"

class frmSelectFilesConv : public FilePicker {
    Q_OBJECT
public:
    explicit frmSelectFilesConv(QWidget* parent = nullptr);

    void Done() override;
    void Cancel() override;

protected:
    bool CloseBox() override;
};
