/*
 * Holds the hooks through which the CD windows reach other subsystems, and fills the player's own
 * callbacks with code that forwards to those windows. The lambdas keep no window pointer: each
 * looks its window up when the event comes, so an event without a window is dropped.
 */
#include "cd/CdHooks.h"

#include "cd/frmExtract.h"
#include "cd/frmRipCD.h"

#include "player/tools/ToolHooks.h"

namespace cdwin {

app::Hook<void()> UpdateConverterSaveLabel("cdwin::UpdateConverterSaveLabel");
app::Hook<void()> ConverterReadingDone("cdwin::ConverterReadingDone");
app::Hook<void(const TagPresets&)> PresetConversionTags("cdwin::PresetConversionTags");
std::function<void(QWidget*)> ShowCoverSearch;

void InstallCdHooks()
{
    player::CdWindowInfoReady = [](player::frmPlayerMain&, int drive, int status) {
        frmRipCD* window = CdWindow();
        // A hidden window does not take the answer; false reports that to the player.
        if (!window || !window->isVisible())
            return false;
        window->CddbInfoReady(drive, status);
        return true;
    };
    player::CdWindowCoverReady = [](player::frmPlayerMain&, int drive, int status) {
        if (frmRipCD* window = CdWindow())
            window->CddbCoverReady(drive, status);
    };
    player::ExtractUpdateProgress = [] {
        if (frmExtract* window = ExtractWindow())
            window->UpdateProgress();
    };
    player::ExtractRipDone = [] {
        if (frmExtract* window = ExtractWindow())
            window->RipDone();
    };
}

} // namespace cdwin
