// SharedLib: a shared library opened when it is first needed rather than
// at exec. A library linked to the binary is loaded and bound before main
// with everything it pulls in (libcurl brings TLS, Kerberos and LDAP;
// SDL_mixer the MIDI synthesiser and its sound servers), which start-up
// would pay for even when nothing uses it.
//
//   SharedLib lib;
//   std::string why;
//   if (lib.Open({"libfoo.so.1"}, why)) auto* f = lib.Symbol<decltype(&foo)>("foo", why);
//
// A table of functions is bound at once, so a missing symbol fails the
// load, never a later call. The library stays loaded until the process ends.
// Thread-safe as dlopen is; the tables built on it bind once (call_once).
#pragma once
#include <initializer_list>
#include <string>

namespace engine {

class SharedLib {
public:
    // Opens the first name that loads; false with every reason in `why`.
    bool Open(std::initializer_list<const char*> names, std::string& why);
    bool IsOpen() const { return handle_ != nullptr; }
    // The address of `name`, or null with the reason appended to `why`.
    void* Find(const char* name, std::string& why) const;
    template <class F>
    bool Bind(F& out, const char* name, std::string& why) const {
        out = reinterpret_cast<F>(Find(name, why));
        return out != nullptr;
    }

private:
    void* handle_ = nullptr;
};

}  // namespace engine
