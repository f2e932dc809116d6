/*
 * Fills three hooks with small lambdas that open the converter's windows. ShowRipCDWindow is
 * defined here but not filled by InstallConverterHooks.
 */
#include "converter/ConverterHooks.h"

#include "converter/frmAdd.h"
#include "converter/frmDialog.h"
#include "converter/frmSetDir.h"

#include "filepick/PickerHooks.h"
#include "player/tools/ToolHooks.h"

namespace converter {

app::Hook<void(QWidget*, player::frmPlayerMain*)> ShowRipCDWindow("converter::ShowRipCDWindow");

void InstallConverterHooks()
{
    player::ShowConverterWindow = [](player::frmPlayerMain& player) { ShowConverter(&player); };
    player::ShowFolderDialog = [] { ShowSetDir(); };
    filepick::ShowProtectedNotice = [](QWidget* parent) {
        // Lives on the stack, so it is gone when exec returns.
        frmAdd notice(parent);
        notice.exec();
    };
}

} // namespace converter
