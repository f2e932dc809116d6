/*
 * Keeps one dlopen handle and resolves names in it. Function pointers taken from Symbol are valid
 * only until UnloadDLL or the next LoadDLL, since LoadDLL drops the old library first, even when
 * the new path is refused.
 */
#include "ripper/clsDLL.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace quillon {

bool clsDLL::LoadDLL(const QString& strDLL)
{
    UnloadDLL();
    if (strDLL.isEmpty() || !QDir::isAbsolutePath(strDLL))
        return false;
    // RTLD_NOW makes unresolved references fail here and not at a later call.
    m_handle = ::dlopen(QFile::encodeName(strDLL).constData(), RTLD_NOW | RTLD_LOCAL);
    return m_handle != nullptr;
}

void clsDLL::UnloadDLL()
{
    if (m_handle)
        ::dlclose(m_handle);
    m_handle = nullptr;
}

void* clsDLL::Symbol(const char* fnc) const
{
    void* symbol = m_handle ? ::dlsym(m_handle, fnc) : nullptr;
    if (!symbol)
        throw RuntimeError{1, QStringLiteral("Export missing!")};
    return symbol;
}

} // namespace quillon
