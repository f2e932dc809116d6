#pragma once
// "Select Audio Files for Play List": the player's picker. Done hands the chosen files that pass the
// size filter to the play list through PickedFiles and PickedFileLast; Cancel and the close box hand
// over nothing. The player makes a new window for each opening (the design unloads it after use).
// GUI thread only.

#include "filepick/FilePicker.h"

class frmSelectFilesNew : public FilePicker {
    Q_OBJECT
public:
    explicit frmSelectFilesNew(QWidget* parent = nullptr);

    void Done() override;
    void Cancel() override;

protected:
    void Activate() override;
    bool CloseBox() override;

private:
    void HandOverNothing();
};
