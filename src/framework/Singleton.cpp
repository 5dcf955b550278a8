/*
 * Turns a compiler type name into the dotted form for log lines, so a::B::C becomes a.B.C.
 */
#include "framework/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace framework {

std::string QualifiedTypeName(const char* mangled) {
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as deleter; if it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : mangled;
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

}  // namespace framework
