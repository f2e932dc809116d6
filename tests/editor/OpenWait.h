#pragma once
// An open through the editor's recorder ends when its conversion (which fills the wave control's sound as
// it writes the working file) has ended. Tests that act on the opened sound wait for it.

#include "editor/frmDialog2.h"

#include <QTest>
#include <QTimer>

namespace editortest {

inline bool WaitForOpen(editor::frmDialog2& window, int timeoutMs = 30000)
{
    return QTest::qWaitFor([&] { return !window.tmrImgLoad->isActive() && !window.isOpening(); }, timeoutMs);
}

} // namespace editortest
