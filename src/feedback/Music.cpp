/*
 * Switches background tracks with a fade and keeps the on/off choice in the preferences. Play
 * starts a PlayNewMusic routine on the live instance, and SetEnabled can apply a new choice at
 * once through UpdateSetting. Before Awake has set the instance, Play and UpdateSetting do
 * nothing.
 */
#include "feedback/Music.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "framework/CUtils.h"

bool Music::IsEnabled() { return CUtils::Prefs().GetInt(MUSIC_KEY, 0) == 1; }

void Music::SetEnabled(bool enabled, bool updateMusic) {
    CUtils::Prefs().SetInt(MUSIC_KEY, enabled ? 1 : 0);
    CUtils::Prefs().Save();
    if (updateMusic) UpdateSetting();
}

void Music::UpdateSetting() {
    if (!instance) return;
    if (IsEnabled())
        Play(instance->currentType);
    else if (instance->audioSource)
        instance->audioSource->Stop();
}

void Music::Play(Type type) {
    if (!instance || type == Type::None) return;
    auto* source = instance->audioSource;
    if (type == instance->currentType && source && source->IsPlaying()) return;
    ++instance->playCount;
    // A change still fading gives way to the newer one.
    instance->StopRoutine(instance->change_);
    instance->change_ = instance->StartRoutine(instance->PlayNewMusic(type));
}

engine::Routine Music::PlayNewMusic(Type type) {
    // Fade out what is heard; a silent source has nothing to fade.
    while (audioSource && audioSource->IsPlaying() && audioSource->volume >= 0.1f) {
        // From volume 1 this takes five steps (0.8, 0.6, 0.4, 0.2, about 0), so roughly 0.5 s.
        audioSource->volume -= 0.2f;
        co_await engine::Wait(0.1f);
    }
    const auto index = static_cast<size_t>(type);
    if (audioSource) {
        audioSource->Stop();
        audioSource->clip = index < musicClips.size() ? musicClips[index] : nullptr;
    }
    // Recorded even while music is off, so UpdateSetting knows which track to start when it is
    // turned on.
    currentType = type;
    if (audioSource) {
        if (IsEnabled() && audioSource->clip) audioSource->Play();
        audioSource->volume = 1;
    }
}
