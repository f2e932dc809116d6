#pragma once
// The clip-button slots' file ClipButtons.clp, the names the clip controls show for a clip file, and the
// open-file dialog through which the user picks a clip. GUI thread.

#include <QString>

#include <functional>

class QWidget;

namespace player {

// ClipButtons.clp: exactly 48 lines, slot 0 first, an empty slot as an empty line.
bool WriteClipButtons(const QString& path);
// Each line the file has replaces its slot (an empty line empties it); slots past the file's end keep their
// paths and lines past the 48th are ignored. A missing file changes nothing.
void ReadClipButtons(const QString& path);

// The slot of clip button `button` (1 to 6) in the bank that starts at slot `bankOffset`; an offset
// beyond the slots counts as the nearest bank.
int ClipButtonSlot(int bankOffset, int button);
// The first slot of bank `bank` (1 to 8).
int ClipBankStart(int bank);

// A clip file's name as the clip controls show it: the last four characters (the extension and its dot)
// dropped, whatever the extension.
QString ClipDisplayName(const QString& fileName);

// The tool tip of a clip button whose slot holds `slot`: the file's name without its extension, or
// "No clip assigned" when the slot has no folder part or the name is empty; a blank before and after.
QString ClipButtonTip(const QString& slot);

// The open-file dialog of Quick Load and of the auto-clip window: returns the chosen file, or an empty
// text on Cancel. Tests put the user's answer in its place.
using ClipFileDialog = std::function<QString(QWidget* parent, const QString& folder, const QString& filter)>;
extern ClipFileDialog OpenClipFile;

} // namespace player
