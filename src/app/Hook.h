#pragma once
// A hook: how a window reaches a service that another subsystem owns (the program's message box, a tool
// window), without including that subsystem. The program's wiring (ProgramWiring.h) installs every hook
// once at start; callers test a hook before calling it, so a window also runs where nothing installed it
// (tests, early start-up).
//
// Every hook is listed while it exists, global or a window's member alike, so one test can check that the
// wiring installs all of them: a hook that the tests install and the program forgets cannot ship. A hook
// for a service that is optional by design (a button that stays off without it) stays a plain
// std::function. GUI thread only.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace app {

class HookBase {
public:
    HookBase(const HookBase&) = delete;
    HookBase& operator=(const HookBase&) = delete;

    const char* name() const { return m_name; }
    virtual bool installed() const = 0;

protected:
    explicit HookBase(const char* name);
    ~HookBase();

private:
    const char* m_name;
};

// The hooks that exist now, in the order they were made.
const std::vector<const HookBase*>& LiveHooks();

template <class Signature> class Hook final : public HookBase {
public:
    explicit Hook(const char* name) : HookBase(name) {}

    Hook& operator=(std::function<Signature> function)
    {
        m_function = std::move(function);
        return *this;
    }
    Hook& operator=(std::nullptr_t)
    {
        m_function = nullptr;
        return *this;
    }

    explicit operator bool() const { return static_cast<bool>(m_function); }
    bool installed() const override { return static_cast<bool>(m_function); }

    template <class... Args> decltype(auto) operator()(Args&&... args) const
    {
        return m_function(std::forward<Args>(args)...);
    }

private:
    std::function<Signature> m_function;
};

} // namespace app
