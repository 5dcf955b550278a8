// Single-instance component base. The first live instance registers itself
// when it wakes; a later one destroys its own object and does nothing more.
// Derived classes do their set-up in AfterAwake, not Awake.
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace framework {
// "Tamsel.Map.MapController" style name of a type, for log lines.
std::string QualifiedTypeName(const char* mangled);
}  // namespace framework

template <typename T>
class Singleton : public engine::Component {
public:
    // The registered live instance, or nullptr with an error log line.
    static T* Instance() {
        T* t = instance_.Get();
        if (!t) [[unlikely]]
            Missing();
        return t;
    }
    // Quiet check, for code that may run without the instance.
    static bool HasInstance() { return instance_.Get() != nullptr; }

    void Awake() final {
        T* live = instance_.Get();
        if (live && live != this) {
            engine::Destroy(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
        AfterAwake();
    }
    virtual void AfterAwake() {}

private:
    // Out of line, so the lookup itself stays small enough to inline.
    [[gnu::noinline, gnu::cold]] static void Missing() {
        engine::Log::Error(framework::QualifiedTypeName(typeid(T).name()) + "  не найден!!!");
    }
    static inline engine::Ref<T> instance_;
};
