/*
 * Fills one table of SDL_mixer function pointers on the first LoadMixer call, from the shared
 * library or, in the browser, from linked functions. Mixer() returns that table unchecked, so its
 * pointers are null until then.
 */
#include "engine/audio/MixerLib.h"

#include <mutex>

#include "engine/core/SharedLib.h"

namespace engine::audio_detail {

namespace {
MixerLib g_lib;
bool g_bound = false;
}  // namespace

const MixerLib* LoadMixer(std::string& why) {
    static std::once_flag once;
    static std::string failure;
    std::call_once(once, [] {
#ifdef __EMSCRIPTEN__
#define PR_MIXER_LINK(name) g_lib.name = &::Mix_##name;
        PR_MIXER_FUNCTIONS(PR_MIXER_LINK)
#undef PR_MIXER_LINK
        g_bound = true;
#else
        SharedLib so;
        bool ok = so.Open({"libSDL2_mixer-2.0.so.0"}, failure);
// After a failure the && skips the remaining binds, keeping the first reason.
#define PR_MIXER_BIND(name) ok = ok && so.Bind(g_lib.name, "Mix_" #name, failure);
        PR_MIXER_FUNCTIONS(PR_MIXER_BIND)
#undef PR_MIXER_BIND
        g_bound = ok;
#endif
    });
    if (!g_bound) why = failure;
    return g_bound ? &g_lib : nullptr;
}

const MixerLib& Mixer() { return g_lib; }

}  // namespace engine::audio_detail
