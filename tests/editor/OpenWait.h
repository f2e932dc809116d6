#pragma once
// An open through the editor's recorder ends in two waits: the conversion to the working file, then the
// wave control's read of it on its worker. Tests that act on the opened sound wait for both.

#include "editor/frmDialog2.h"

#include <QTest>
#include <QTimer>

namespace editortest {

inline bool WaitForOpen(editor::frmDialog2& window, int timeoutMs = 30000)
{
    return QTest::qWaitFor([&] { return !window.tmrImgLoad->isActive() && !window.isOpening(); }, timeoutMs);
}

} // namespace editortest
