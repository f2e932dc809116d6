#pragma once
// Calls functions of a library found only at run time. The library is loaded by absolute path (never
// searched for), and functions are looked up by name as typed function pointers. Control thread only.

#include "ripper/RuntimeError.h"

#include <QString>

namespace quillon {

class clsDLL {
public:
    // False when the path is not absolute or the library does not load.
    bool LoadDLL(const QString& strDLL);
    void UnloadDLL();
    bool IsLoaded() const { return m_handle != nullptr; }

    // The export as a function of type F; raises error 1 "Export missing!" when there is none.
    template <class F>
    F Function(const char* fnc) const
    {
        return reinterpret_cast<F>(Symbol(fnc));
    }

private:
    void* Symbol(const char* fnc) const;

    void* m_handle = nullptr;
};

} // namespace quillon
