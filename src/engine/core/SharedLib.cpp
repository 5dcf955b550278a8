#include "engine/core/SharedLib.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
// The browser build links what it uses; it has no shared libraries.
bool SharedLib::Open(std::initializer_list<const char*>, std::string& why) {
    why = "no shared libraries in the browser build";
    return false;
}
void* SharedLib::Find(const char*, std::string&) const { return nullptr; }
#else
bool SharedLib::Open(std::initializer_list<const char*> names, std::string& why) {
    if (handle_) return true;
    for (const char* name : names) {
        // Bound at once: a symbol the library lacks fails here, not mid-call.
        handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle_) return true;
        const char* e = dlerror();
        if (!why.empty()) why += "; ";
        why += e ? e : name;
    }
    return false;
}

void* SharedLib::Find(const char* name, std::string& why) const {
    if (!handle_) return nullptr;
    dlerror();
    void* p = dlsym(handle_, name);
    if (!p) {
        if (!why.empty()) why += "; ";
        why += std::string("missing ") + name;
    }
    return p;
}
#endif

}  // namespace engine
