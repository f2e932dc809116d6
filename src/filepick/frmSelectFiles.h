#pragma once
// "Select Dance Music for Beat Matching": the conversion wizard's picker. Its file list is the found
// list (no search, no size filter, no close box); Done replaces the converter's queue with every
// chosen file through the ClearQueue and AddToQueue signals. Each showing starts with an empty
// chosen list. GUI thread only.

#include "filepick/FilePicker.h"

class frmSelectFiles : public FilePicker {
    Q_OBJECT
public:
    explicit frmSelectFiles(QWidget* parent = nullptr);

    void Done() override;
    void Cancel() override;

protected:
    void Activate() override;
    bool CloseBox() override;
};
