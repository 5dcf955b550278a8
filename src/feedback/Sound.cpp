/*
 * Plays sounds through the one live instance that Awake registers; without it or the needed
 * source, a play call does nothing. The stored setting reaches the sources as mute flags, pushed
 * by UpdateSetting from Start and SetEnabled.
 */
#include "feedback/Sound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "framework/CUtils.h"

Sound* Sound::instance = nullptr;

namespace {

std::shared_ptr<engine::AudioClip> ClipAt(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, int index) {
    // An index outside the list gives null, which the callers take as no sound.
    return index >= 0 && static_cast<size_t>(index) < clips.size() ? clips[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

bool Sound::IsEnabled() { return CUtils::Prefs().GetInt(SOUND_KEY, 1) == 1; }

void Sound::SetEnabled(bool enabled) {
    CUtils::Prefs().SetInt(SOUND_KEY, enabled ? 1 : 0);
    CUtils::Prefs().Save();
    UpdateSetting();
}

void Sound::UpdateSetting() {
    if (!instance) return;
    const bool muted = IsMuted();
    if (instance->audioSource) instance->audioSource->mute = muted;
    if (instance->loopAudioSource) instance->loopAudioSource->mute = muted;
}

void Sound::PlayButton(Button button) {
    if (!instance || !instance->audioSource) return;
    if (instance->lastButtonFrame_ == engine::Time::frameCount) return;
    auto clip = ClipAt(instance->buttonClips, static_cast<int>(button));
    if (!clip) return;
    // Noted only once a clip is found, so a request without a clip does not block another in the
    // same frame.
    instance->lastButtonFrame_ = engine::Time::frameCount;
    instance->audioSource->PlayOneShot(clip, 1);
}

void Sound::Play(Others clip, float volume) {
    if (!instance || !instance->audioSource) return;
    instance->audioSource->volume = volume;
    if (auto c = ClipAt(instance->otherClips, static_cast<int>(clip))) instance->audioSource->PlayOneShot(c);
}

void Sound::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!instance || !instance->audioSource || !clip) return;
    instance->audioSource->PlayOneShot(clip);
}

void Sound::PlayCompleteItemSound() {
    // UpdateSetting does not mute completeItemSource, so the setting is checked here on each call.
    if (!instance || !instance->completeItemSource || !IsEnabled()) return;
    instance->completeItemSource->Play();
}
