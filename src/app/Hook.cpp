#include "app/Hook.h"

#include <algorithm>

namespace app {

namespace {

// Made on first use, so hooks defined at namespace scope in any library can register at start.
std::vector<const HookBase*>& Registry()
{
    static std::vector<const HookBase*> hooks;
    return hooks;
}

} // namespace

HookBase::HookBase(const char* name) : m_name(name)
{
    Registry().push_back(this);
}

HookBase::~HookBase()
{
    std::vector<const HookBase*>& hooks = Registry();
    hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
}

const std::vector<const HookBase*>& LiveHooks()
{
    return Registry();
}

} // namespace app
