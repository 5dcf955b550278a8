// Sounds, music, effects and the settings toggles, as the player meets them.
#include "LoopFixture.h"
#include "board/NumberButton.h"
#include "catalogue/LibraryItem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIImage.h"
#include "feedback/EffectsController.h"
#include "feedback/Music.h"
#include "feedback/MyButton.h"
#include "feedback/Salute.h"
#include "feedback/SettingsWindow.h"
#include "feedback/Sound.h"

namespace {
// The trailing slash lets a child's name be appended as it is. The same string is also passed to
// Find unchanged to reach the panel itself.
const std::string kPanel = "canvasSettings/background/substrate/";
}  // namespace

class FeedbackTest : public LoopTest {
protected:
    // Has to be called from the home screen, where the button is. The wait outlasts the slide, so
    // toggles are clicked on a panel at rest.
    void OpenSettings() {
        Click("canvasHome/settingsButton");
        Wait(0.35f);
    }
    // Gives null when either the object or the component is missing, so Shows can turn it into a
    // failed expectation.
    template <typename T>
    T* Toggle(const std::string& name) {
        auto* object = Find(kPanel + name);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // The toggle's image shows the sprite of its state.
    template <typename T>
    bool Shows(const std::string& name, bool on) {
        // A missing toggle counts as false for both states, so an expectation of "off" can't pass
        // by accident. The toggle's object must carry a UIImage. The word template is needed
        // because the type of t depends on T.
        T* t = Toggle<T>(name);
        return t && t->gameObject()->template GetComponent<engine::UIImage>()->sprite == (on ? t->on : t->off);
    }
    engine::AudioSource* Effects() { return Sound::instance->audioSource; }
    engine::AudioSource* MusicSource() { return Music::instance->audioSource; }
};

TEST_F(FeedbackTest, TheSettingsPanelSlidesInAndOut) {
    Click("canvasHome/settingsButton");
    EXPECT_TRUE(Shown("canvasSettings/background"));
    Wait(0.35f);
    EXPECT_NEAR(Find(kPanel)->transform().LocalPosition().x, 0, 0.01f);
    Screenshot("settings_panel");
    Click(kPanel + "closeButton");
    // The background must outlive the click: it stays active while the panel slides out and is
    // hidden only once the panel has reached kOutX.
    EXPECT_TRUE(Shown("canvasSettings/background"));
    Wait(0.35f);
    EXPECT_FALSE(Shown("canvasSettings/background"));
    EXPECT_NEAR(Find(kPanel)->transform().LocalPosition().x, SettingsWindow::kOutX, 0.01f);
}

TEST_F(FeedbackTest, EveryButtonPlaysTheClick) {
    // Buttons of the scene carry the click; palette numbers and picture cells play it when clicked.
    std::vector<engine::Button*> buttons;
    for (size_t i = 0; i < app.GetWorld().RootCount(); ++i)
        app.GetWorld().Root(i)->GetComponentsInChildren<engine::Button>(buttons, true);
    // Guards the loop below, which would pass without checking anything if the search found no
    // buttons.
    ASSERT_GT(buttons.size(), 20u);
    for (auto* b : buttons) {
        engine::GameObject* o = b->gameObject();
        const bool own = o->GetComponent<LibraryItem>() || o->GetComponent<NumberButton>();
        EXPECT_TRUE(own || o->GetComponent<MyButton>()) << o->Path();
    }
    Wait(1);  // the click of the level tab opened at start dies away
    // The source must be silent before the click. Otherwise a sound left from the start would
    // satisfy the last expectation.
    ASSERT_FALSE(Effects()->IsPlaying());
    Click("canvasHome/settingsButton");
    EXPECT_TRUE(Effects()->IsPlaying());
}

TEST_F(FeedbackTest, TheSoundToggleMutesAtOnceAndSkipsTheElementSound) {
    EXPECT_TRUE(Sound::IsEnabled());
    OpenSettings();
    EXPECT_TRUE(Shows<ButtonSoundToggle>("SoundToggle", true));
    Click(kPanel + "SoundToggle");
    // The default of -1 is neither on nor off, so a key that was never written fails here and
    // isn't read as 0.
    EXPECT_EQ(Prefs().GetInt("sound_enabled", -1), 0);
    EXPECT_TRUE(Shows<ButtonSoundToggle>("SoundToggle", false));
    EXPECT_TRUE(Effects()->mute);
    EXPECT_TRUE(Sound::instance->loopAudioSource->mute);
    // With sound off the request is dropped, not played muted: the source never starts.
    Sound::PlayCompleteItemSound();
    EXPECT_FALSE(Sound::instance->completeItemSource->IsPlaying());

    Click(kPanel + "SoundToggle");
    EXPECT_EQ(Prefs().GetInt("sound_enabled", -1), 1);
    EXPECT_FALSE(Effects()->mute);
    // The same call now starts the source, which shows that the silence above came from the
    // setting.
    Sound::PlayCompleteItemSound();
    EXPECT_TRUE(Sound::instance->completeItemSource->IsPlaying());
}

TEST_F(FeedbackTest, MusicIsOffAtFirstAndChangesTrackWithAFade) {
    EXPECT_FALSE(Music::IsEnabled());
    EXPECT_EQ(Music::instance->currentType, Music::Type::MainMusic1);
    EXPECT_FALSE(MusicSource()->IsPlaying());
    // Off, the rotation still moves on.
    Flow()->lastChangeTime = engine::Time::time - 61;
    // The last change is set 61 s back, so the call finds the rotation due without the test
    // waiting a minute.
    Flow()->ChangeGameMusic();
    EXPECT_EQ(Music::instance->currentType, Music::Type::MainMusic2);
    EXPECT_FALSE(MusicSource()->IsPlaying());

    OpenSettings();
    EXPECT_TRUE(Shows<ButtonMusicToggle>("MusicToggle", false));
    Click(kPanel + "MusicToggle");
    EXPECT_EQ(Prefs().GetInt("music_enabled", -1), 1);
    // Switching on starts the track the silent rotation had reached, MainMusic2, not the first
    // one. The clip is asserted before its name is read.
    ASSERT_TRUE(MusicSource()->PlayingClip());
    EXPECT_EQ(MusicSource()->PlayingClip()->name, "MainMusic2");

    // A change from full volume: five steps of 0.2 every 0.1 s, then the new track at full volume.
    Flow()->lastChangeTime = engine::Time::time - 61;
    Flow()->ChangeGameMusic();
    // The call takes the first step itself, from 1.0 to 0.8. The steps at 0.1 and 0.2 s give 0.6
    // and 0.4, which is what the check after 0.25 s finds, still on the old track. By 0.55 s the
    // steps to 0.2 and 0 are done and the new track has begun.
    EXPECT_NEAR(MusicSource()->volume, 0.8f, 1e-4f);
    Wait(0.25f);
    EXPECT_NEAR(MusicSource()->volume, 0.4f, 1e-4f);
    EXPECT_EQ(MusicSource()->PlayingClip()->name, "MainMusic2");
    Wait(0.3f);
    EXPECT_EQ(Music::instance->currentType, Music::Type::MainMusic3);
    ASSERT_TRUE(MusicSource()->PlayingClip());
    EXPECT_EQ(MusicSource()->PlayingClip()->name, "MainMusic3");
    EXPECT_EQ(MusicSource()->volume, 1.0f);

    Click(kPanel + "MusicToggle");
    // Turning music off stops the source, whereas the sound toggle only mutes its sources.
    EXPECT_FALSE(MusicSource()->IsPlaying());
}

TEST_F(FeedbackTest, EffectsAreOnAndShownOnOnFirstLaunch) {
    auto* effects = EffectsController::Instance();
    EXPECT_TRUE(effects->effectsIsOn);
    OpenSettings();
    EXPECT_TRUE(Shows<ButtonEffectsToggle>("EffectsToggle", true));
    // The first tap turns them off, as the toggle shows.
    Click(kPanel + "EffectsToggle");
    EXPECT_EQ(Prefs().GetInt("EffectsKey", -1), 0);
    EXPECT_FALSE(effects->effectsIsOn);
    EXPECT_TRUE(Shows<ButtonEffectsToggle>("EffectsToggle", false));
    Click(kPanel + "EffectsToggle");
    EXPECT_EQ(Prefs().GetInt("EffectsKey", -1), 1);
    EXPECT_TRUE(effects->effectsIsOn);
    // The third tap leaves effects off for the painting that follows, and the panel is closed so
    // that the home grid can be used.
    Click(kPanel + "EffectsToggle");
    EXPECT_FALSE(effects->effectsIsOn);
    Click(kPanel + "closeButton");
    Wait(0.35f);

    // Off: painting makes no effect; the element sparkle comes regardless.
    OpenPicture(1);
    // More than 200 tiles means that over 100 get painted with effects off, while enough stay
    // unpainted for the second half of the test.
    ASSERT_GT(TheBoard()->tiles.size(), 200u);
    PaintAllBut(100);
    EXPECT_EQ(effects->PaintEffectCount(), 0u);
    effects->ShowCompleteItemEffect({1, 2, 0});
    EXPECT_TRUE(Find("Controllers/CompleteItemEffect"));
    // The two waits bracket the sparkle's life: it is still there after 1.95 s and gone after 2.05
    // s, so it lasts about 2 s.
    Wait(1.95f);
    EXPECT_TRUE(Find("Controllers/CompleteItemEffect"));
    Wait(0.1f);
    EXPECT_FALSE(Find("Controllers/CompleteItemEffect"));

    // On: each painted tile bursts in its colour, and no more bursts are kept than the ring's size.
    effects->effectsIsOn = true;
    Tile* tile = nullptr;
    for (Tile* t : TheBoard()->tiles)
        if (!t->isPainted) tile = t;
    ASSERT_TRUE(tile);
    GameState::selectedNumber = tile->number;
    tile->Paint();
    // Starting from zero, one painted tile must add exactly one effect. The burst found here is
    // kept and looked at again once the ring is full.
    ASSERT_EQ(effects->PaintEffectCount(), 1u);
    auto* burst = Find("PaintEffect")->GetComponent<engine::ParticleBurst>();
    ASSERT_EQ(burst, effects->PaintBurst());
    // The tile's colour is converted to Color32 first, so both sides are compared in the same
    // form.
    EXPECT_EQ(burst->LastStartColor(), engine::Color32::From(tile->color));
    EXPECT_TRUE(burst->IsPlaying());
    PaintAll();
    constexpr auto kRing = static_cast<size_t>(EffectsController::kPaintEffectRing);
    EXPECT_EQ(effects->PaintEffectCount(), kRing);
    // One burst object holds the particles of the whole ring, so its total is the ring size times
    // the particles of one burst. A higher total would mean that old bursts are piling up.
    EXPECT_EQ(burst->ParticleCount(), kRing * static_cast<size_t>(burst->count)) << "a new burst ends the oldest";
}

TEST_F(FeedbackTest, TogglesReadTheStoredStateWhenTheyStart) {
    OpenSettings();
    EXPECT_TRUE(Shows<ButtonVibrationToggle>("VibrationToggle", false));
    Click(kPanel + "VibrationToggle");
    EXPECT_EQ(Prefs().GetInt("vibration_enabled", -1), 1);

    // Sound and music get the opposite of their first-launch state, so defaults can't pass for
    // stored values. Vibration was already stored by the click above.
    Prefs().SetInt("sound_enabled", 0);
    Prefs().SetInt("music_enabled", 1);
    Prefs().SetInt("EffectsKey", 1);
    // The values must be saved before the app stops, because the new start reads them from the
    // store.
    Prefs().Save();
    Stop();
    Start();
    OpenSettings();
    EXPECT_TRUE(Shows<ButtonSoundToggle>("SoundToggle", false));
    EXPECT_TRUE(Shows<ButtonMusicToggle>("MusicToggle", true));
    EXPECT_TRUE(Shows<ButtonEffectsToggle>("EffectsToggle", true));
    EXPECT_TRUE(Shows<ButtonVibrationToggle>("VibrationToggle", true));
    // The stored state reaches the audio source at start, not just the toggle's picture, with no
    // tap on the toggle.
    EXPECT_TRUE(Effects()->mute);
    // Music on: the start of the game plays the first track.
    ASSERT_TRUE(MusicSource()->PlayingClip());
    EXPECT_EQ(MusicSource()->PlayingClip()->name, "MainMusic1");
}

TEST_F(FeedbackTest, TheCelebrationBurstsWhileTheCompletionViewIsUp) {
    auto* salute = Find("SalutWin")->GetComponent<Salute>();
    OpenPicture(2);
    PaintAll();
    Wait(0.35f);
    ASSERT_TRUE(Shown("SalutWin"));
    // One more frame lets the celebration, just shown, emit its first sparks.
    Frames(1);
    EXPECT_GT(salute->SparkCount(), 0u);
    Wait(1.0f);
    EXPECT_GE(salute->BurstCount(), 3);
    Screenshot("completion_view");
    // Escape takes the celebration away together with the completion view.
    Run("key escape\n");
    EXPECT_FALSE(Shown("SalutWin"));
}
