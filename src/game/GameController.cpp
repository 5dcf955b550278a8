#include "game/GameController.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BottomButtons.h"
#include "camera/MainCamera.h"
#include "camera/Zoom.h"
#include "catalogue/LibraryItem.h"
#include "catalogue/PictureKeys.h"
#include "economy/BombController.h"
#include "economy/BreakTimeWindow.h"
#include "economy/BucketController.h"
#include "economy/DailyController.h"
#include "economy/FinishNowWindow.h"
#include "economy/GameRateWindow.h"
#include "economy/GoldController.h"
#include "economy/HelpController.h"
#include "economy/TutorialController.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "export/Share.h"
#include "feedback/Music.h"
#include "feedback/Sound.h"
#include "framework/CUtils.h"
#include "framework/GameConfig.h"
#include "framework/Motion.h"
#include "framework/Timer.h"
#include "framework/Toast.h"
#include "game/BackKey.h"
#include "game/GameState.h"
#include "game/RevealStage.h"
#include "game/Replay.h"
#include "game/ReplayWindow.h"
#include "map/CompleteLevelWindow.h"
#include "map/MapController.h"
#include "map/ProgressImageSlider.h"
#include "map/ProgressSlider.h"
#include "services/AdManager.h"
#include "services/FirebaseController.h"
#include "services/SecondAnalytics.h"

using Tamsel::Map::MapController;

namespace {

// Scene references may be unset: null is skipped, so callers need no test of their own.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Looks at the object's own flag, not at its parents; null counts as hidden.
bool Shown(const engine::GameObject* object) { return object && object->ActiveSelf(); }

// The name becomes part of the saved "item_status_" keys, so it decides whose progress is read.
// Without a map, Room_1 is assumed.
std::string CurrentLevelName() {
    auto* map = MapController::Instance();
    return Tamsel::Map::EnumName(map ? map->GetCurrentLevelKey() : Tamsel::Map::LevelKey::Room_1);
}

void SendEvent(const std::string& name) {
    SecondAnalytics::ReportEvent(name);
    FirebaseController::LogEvent(name);
}

constexpr float kGridRowHeight = 400;  // a picture cell and the strip under it

bool RewardReady() { return AdManager::HasInstance() && AdManager::Instance()->CanShowReward(); }

// Call this before ShowAnimScroll, so that the listener is in place when the scroll ends. When it
// runs it clears the whole event, including listeners added by others.
void ShowRoomIntroAfterScroll(MapController* map) {
    map->EndAninEvent.Add([map] {
        map->EndAninEvent.RemoveAll();
        if (map->currentLevel) map->currentLevel->ShowHideAnim();
    });
}

}  // namespace

// ---------------------------------------------------------------- start-up

void GameController::Awake() {
    // This override replaces the base's Awake, so the base must be called by hand: it makes the
    // persistent GameMaster when none exists.
    BaseController::Awake();
    instance = this;
    engine::Time::targetFrameRate = 60;
    SetShown(SalutWin, false);
    if (CUtils::Prefs().GetInt("lesson", 0) > 0) SetShown(lessonBlock, false);
}

void GameController::Start() {
    SecondAnalytics::ReportEvent("game_start");
    BaseController::Start();
    SetFooterActive(1);
    UpdateGridUI();
    ChangeGameMusic();
    if (GameConfig::instance) GetDataFromServer(GameConfig::instance->jsonUrl);
    currentLevelSpriteData = FindCurrentLevelSpriteData();
    // Pictures from photos painted under their old keys keep their painting.
    picture_keys::CarryOverPhotoKeys(CUtils::Prefs());
    OnMyWorkClick();
    TakeDroppedPhotos();

    auto& prefs = CUtils::Prefs();
    const bool firstStart = !prefs.HasKey(FIRST_START_KEY);
    if (auto* map = MapController::Instance()) {
        if (!firstStart) {
            if (map->currentLevel) map->currentLevel->ChangeStateElements();
        } else {
            ShowRoomIntroAfterScroll(map);
            map->ShowAnimScroll(Tamsel::Map::LevelKey::Room_1);
        }
    }
    if (restartLevelButton) restartLevelButton->onClick.Add([this] { AskReplay(); });
    if (firstStart) {
        prefs.SetInt(FIRST_START_KEY, 1);
        prefs.Save();
    }
    // The level's pictures wait in their tab; start-up stays on the my-work tab.
    ClickStartButton();
    SetFooterActive(1);
    homeShownFrame_ = engine::Time::frameCount;
}

void GameController::OnDestroy() {
    if (instance == this) instance = nullptr;
    engine::GalleryPicker::SetUnaskedDropHandler(nullptr);
}

const LevelSpritesData* GameController::FindCurrentLevelSpriteData() {
    auto* map = MapController::Instance();
    const auto key = map ? map->GetCurrentLevelKey() : Tamsel::Map::LevelKey::Room_1;
    // The result points into levelsSpriteData, so it holds only as long as that container keeps
    // its elements in place.
    for (const auto& data : levelsSpriteData)
        if (data.LevelKey == key) return &data;
    engine::Log::Error("Not have levels sprites data for level " + Tamsel::Map::EnumName(key));
    return nullptr;
}

// ---------------------------------------------------------------- opening a picture

void GameController::OnLibraryItemClicked(LibraryItem* item) {
    if (!item) return;
    std::string why;
    // A picture of another room or from a photo keeps its own level in its key.
    const std::string key = (item->pictureLevel.empty() ? CurrentLevelName() : item->pictureLevel) + "_" + item->itemName;
    if (!Board::CheckPicture(item->colorImage.get(), item->grayImage.get(), &why)) {
        engine::Log::Error("Picture " + key + " cannot be opened: " + why);
        return;
    }
    if (auto* finishNow = FinishNowWindow::Instance()) {
        finishNow->currentTime = FinishNowWindow::OPEN_WINDOW_TIME;
        finishNow->timesIsOn = true;
    }
    if (auto* breakTime = BreakTimeWindow::Instance()) breakTime->StartTimer();
    currentLibraryItem = item;
    if (auto* slider = Tamsel::ProgressSlider::Instance()) slider->DisableSlider();
    if (auto* map = MapController::Instance()) map->DisableCurrentLevel();
    GameState::colorImage = item->colorImage;
    GameState::grayImage = item->grayImage;
    GameState::libraryItemName = key;
    GotoMainScreen();
    SendEvent("image_start_" + item->itemName);
}

void GameController::GotoMainScreen() {
    Timer::Schedule(this, 0, [this] {
        SetShown(canvasHome, false);
        SetShown(canvasMain, true);
        // The completion view hides the back control; every unfinished picture
        // brings it back (also those opened after an advert or from a photo).
        SetShown(buttonBack, !replay::OpensFinished(GameState::libraryItemName));
        SetShown(mainScreenObjects, true);  // the board loads the picture now
        if (MainCamera::Instance) MainCamera::Instance->ResetZoom();
        CanHideGoldView = true;
        if (auto* gold = GoldController::Instance()) gold->HideGoldView();
        Timer::Schedule(this, 1, [] {
            if (auto* tutorial = TutorialController::Instance()) tutorial->OpenLevel();
        });
    });
    Sound::PlayButton(Sound::Button::Default);
    ChangeGameMusic();
}

// ---------------------------------------------------------------- level pictures

int GameController::GetCountLevels() const {
    return currentLevelSpriteData ? static_cast<int>(currentLevelSpriteData->ColorImages.size()) : 0;
}

// Counts for the level whose pictures are loaded, while CountCompleteInLevel takes the level name
// from the map. The two can differ while the map is on another level than currentLevelSpriteData.
int GameController::GetCountCompleteLevels() const {
    if (!currentLevelSpriteData) return 0;
    // Saved picture numbers start at 1, so with 12 pictures the loop reads the keys ending in _1
    // to _12.
    const std::string prefix = "item_status_" + Tamsel::Map::EnumName(currentLevelSpriteData->LevelKey) + "_";
    int complete = 0;
    for (int i = 1; i <= GetCountLevels(); ++i)
        if (CUtils::Prefs().GetString(prefix + std::to_string(i)) == "complete") ++complete;
    return complete;
}

// ---------------------------------------------------------------- music, links

void GameController::ChangeGameMusic() {
    static constexpr Music::Type kRotation[] = {Music::Type::MainMusic1, Music::Type::MainMusic2,
                                                Music::Type::MainMusic3};
    // Called at many screen changes, but the track changes only when more than 60 s have passed
    // since the last change; at exactly 60 s the old one stays.
    if (engine::Time::time - lastChangeTime <= 60) return;
    Music::Play(kRotation[selectMusicIndex]);
    // Runs 0, 1, 2 and back to 0; the 3 must match the length of kRotation.
    selectMusicIndex = (selectMusicIndex + 1) % 3;
    lastChangeTime = engine::Time::time;
}

void GameController::OpenUrl(const std::string& url) { engine::Platform::OpenURL(url); }

// ---------------------------------------------------------------- every frame

void GameController::Update() {
    // The back key closes the topmost window first; with none open it leaves
    // the game, except in a browser: a page has nowhere to go back to, and
    // an ended game would only ask for a reload.
    if (engine::Input::GetKeyDown(engine::Key::Escape) && Shown(canvasHome) &&
        homeShownFrame_ != engine::Time::frameCount && !back_key::CloseTopWindow()) {
#ifndef __EMSCRIPTEN__
        if (auto* app = engine::App::Current())
            app->Quit();
        else
            engine::Platform::Quit();
#endif
    }
    const auto* render = engine::RenderSystem::Current();
    const int width = render ? static_cast<int>(render->ScreenSize().x) : 0;
    if (width != screenWidth) {
        screenWidth = width;
        UpdateGridUI();
    }
}

// ---------------------------------------------------------------- completion and leaving

bool GameController::LevelPictureComplete(int i) const {
    return CUtils::Prefs().GetString("item_status_" + CurrentLevelName() + "_" + std::to_string(i)) == "complete";
}

int GameController::CountCompleteInLevel() const {
    int complete = 0;
    for (int i = 1; i <= GetCountLevels(); ++i)
        if (LevelPictureComplete(i)) ++complete;
    return complete;
}

void GameController::OnComplete(float delay, bool doubleOpen) {
    if (auto* slider = Tamsel::ProgressImageSlider::Instance()) slider->DisableSlider();
    SetShown(buttonWinLevel, !doubleOpen);
    SetShown(buttonWinRewardLevel, !doubleOpen && RewardReady());
    if (restartLevelButton) SetShown(restartLevelButton->gameObject(), doubleOpen);
    if (backFromCompleteLevelButton) SetShown(backFromCompleteLevelButton->gameObject(), doubleOpen);
    if (auto* help = HelpController::Instance()) help->HideHelpButton();
    if (auto* bucket = BucketController::Instance()) bucket->HideBucketButton();
    if (auto* bomb = BombController::Instance()) bomb->HideBombButton();
    SetShown(lessonBlock, false);  // nothing to zoom into under the completion view
    // An offer to finish what is finished would stay over the view.
    if (FinishNowWindow::HasInstance()) FinishNowWindow::Instance()->StopTimer();

    // Always runs after the level test below: a delayed call waits at least a frame.
    revealPending_ = revealPending_ || !doubleOpen;
    winRewardPending_ = !doubleOpen;
    Timer::Schedule(this, delay, [this, doubleOpen] {
        if (!doubleOpen) {
            auto& prefs = CUtils::Prefs();
            const int count = prefs.GetInt(COUNT_FINISH_IMAGE_KEY, 0) + 1;
            prefs.SetInt(COUNT_FINISH_IMAGE_KEY, count);
            prefs.Save();
            const std::string name = "image_finished_" + std::to_string(count);
            SendEvent(name);
        }
        SetShown(dialogOverlay, true);
        // The empty palette's white bar would show through the dim as a lighter strip.
        if (board && board->bottomButtons) SetShown(board->bottomButtons->gameObject(), false);
        // A replay slid the view out: it opens in its place again.
        if (completeDialog && completeDialogHomeKnown_) {
            engine::Tweens::Kill(completeDialog);
            completeDialog->transform().SetLocalPosition(completeDialogHome_);
        }
        SetShown(completeDialog, true);
        if (MainCamera::Instance) MainCamera::Instance->WinZoom();
        SetShown(buttonBack, false);
        SetShown(SalutWin, true);
    });

    const int n = GetCountLevels();
    auto* map = MapController::Instance();
    if ((map && map->LevelIsComplete()) || n == 0) {
        isLevelComplete = false;
    } else {
        isLevelComplete = true;
        for (int i = 1; i <= n && isLevelComplete; ++i) isLevelComplete = LevelPictureComplete(i);
        // The last picture of the level: the level completes when the player leaves.
        if (isLevelComplete) return;
    }
    Timer::Schedule(this, 0.3f, [] { CUtils::ShowInterstitialAd(); });
    if (map && CountCompleteInLevel() + countFinishItemsBeforeOpenNextLevel >= n) map->OpenNextLevel();
}

void GameController::PayWinReward() {
    if (!winRewardPending_) return;
    winRewardPending_ = false;
    if (auto* gold = GoldController::Instance()) gold->WinLevel();
}

void GameController::OnApplicationPause(bool paused) {
    // The game ends with the completion view up: the picture opens as
    // finished next time, with no gold to take, so it is paid now. A lost
    // focus is no end: the view is still there to choose from.
    auto* app = engine::App::Current();
    if (paused && app && app->Quitting()) PayWinReward();
}

void GameController::OnMainBackClick(bool /*isBack*/) {
    PayWinReward();
    if (replayWindow && replayWindow->IsOpen()) replayWindow->Close();
    if (auto* finishNow = FinishNowWindow::Instance()) finishNow->StopTimer();
    if (auto* breakTime = BreakTimeWindow::Instance()) breakTime->StopTimer();
    if (auto* bucket = BucketController::Instance()) bucket->CancelPaint();
    if (auto* bomb = BombController::Instance()) bomb->CancelPaint();
    const bool wasComplete =
        CUtils::Prefs().GetString("item_status_" + GameState::libraryItemName) == "complete";
    CUtils::CloseBannerAd();
    CUtils::ShowInterstitialAd();
    Sound::PlayButton(Sound::Button::Default);
    if (board) board->SaveProgress();
    SetShown(dialogOverlay, false);
    SetShown(completeDialog, false);
    SetShown(SalutWin, false);
    SetShown(canvasMain, false);
    SetShown(mainScreenObjects, false);
    if (board) board->ResetVariables();
    ChangeGameMusic();
    DoTab(currentTab);

    // Back from a picture of this room finished just now: its element
    // appears (another room's picture, opened from my work, has none here).
    const std::string shownName = CUtils::Prefs().GetString("statusIteamkey");
    const bool reveal = revealPending_ && wasComplete && GameState::libraryItemName == CurrentLevelName() + "_" + shownName;
    revealPending_ = false;

    auto* map = MapController::Instance();
    if (isLevelComplete && map && !map->LevelIsComplete()) {
        // The finished room stays in sight, its last piece arriving, until
        // the level-complete window comes over it; the map then moves on.
        map->EnableCurrentLevel();
        if (reveal) CompleteItemShow();
        map->CompleteLevel();
        Timer::Schedule(this, 1, [] {
            if (Zoom::Instance) Zoom::Instance->ZoomCamera(8.5f, 3);
        });
        Timer::Schedule(this, 2, [this] {
            if (!isLevelComplete) return;
            if (Tamsel::CompleteLevelWindow::HasInstance())
                Tamsel::CompleteLevelWindow::Instance()->Show();
            else
                ClickNextLevelAfterComplete();  // no window to lead on: go on at once
        });
        return;  // the home screen comes back through ClickNextLevelAfterComplete
    }
    // A close-up holds on the piece and returns to the overview itself when it ends.
    const bool closeUp = reveal && HasElement(shownName);
    if (!closeUp && Zoom::Instance) Zoom::Instance->ZoomCamera(20, 0.4f);
    // Windows that follow wait for the close-up, which nothing may cover.
    const float windowsLater = closeUp ? RevealStage::kHold : 0.0f;

    const int completed = CountCompleteInLevel();
    if (wasComplete) {
        auto* rate = GameRateWindow::Instance();
        if (rate && rate->CanOpen(completed)) {
            Timer::Schedule(this, 1.2f + windowsLater, [] {
                if (auto* r = GameRateWindow::Instance()) r->OpenWindow();
            });
        } else {
            Timer::Schedule(this, 2 + windowsLater, [] {
                if (auto* daily = Tamsel::Daily::DailyController::Instance()) daily->TryShowDaily();
            });
        }
    }

    SetShown(canvasHome, true);
    homeShownFrame_ = engine::Time::frameCount;
    SetShown(mapButton, true);
    if (map) map->EnableCurrentLevel();
    CanHideGoldView = false;
    // Back with any control (Next and x2 too): the level bar shows with the new counts.
    if (auto* slider = Tamsel::ProgressSlider::Instance()) slider->EnableSlider();
    if (auto* gold = GoldController::Instance()) gold->ShowGoldView();
    if (reveal) {
        CompleteItemShow();
        if (closeUp && RevealStage::instance) RevealStage::instance->Begin();
        // On to the next picture: the grid shows it once laid out again.
        Timer::Schedule(this, 0, [this] { ShowNextUnfinished(); });
    }
}

bool GameController::HasElement(const std::string& name) const {
    auto* map = MapController::Instance();
    if (!map || !map->currentLevel) return false;
    for (engine::GameObject* element : map->currentLevel->elements)
        if (element && element->Name() == name) return true;
    return false;
}

void GameController::ShowNextUnfinished() {
    if (!gridLayout || !gridLayout->Parent()) return;
    auto* scroll = gridLayout->Parent()->GetComponent<engine::ScrollRect>();
    auto* content = engine::RectTransform::Of(gridLayout);
    auto* view = engine::RectTransform::Of(gridLayout->Parent());
    if (!scroll || !content || !view) return;
    const LibraryItem* next = nullptr;
    for (const LibraryItem* item : allItems)
        if (item && !item->IsComplete()) {
            next = item;
            break;
        }
    if (!next) return;
    // Its row at the top of the view (the grid's first row starts 10 down, rows are 400 high).
    const size_t row = next->gameObject()->SiblingIndex() / static_cast<size_t>(std::max(column, 1));
    const float most = content->Size().y - view->Size().y;
    if (most <= 0) return;  // all of it in view
    const float y = std::clamp(static_cast<float>(row) * kGridRowHeight, 0.0f, most);
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(1 - y / most);  // 1 is the top
}

// Does the part of the return home that OnMainBackClick skips for a finished level. Clearing
// isLevelComplete also stops its delayed window call if that is still waiting.
void GameController::ClickNextLevelAfterComplete() {
    SetShown(canvasHome, true);
    homeShownFrame_ = engine::Time::frameCount;
    CanHideGoldView = false;
    isLevelComplete = false;
    if (auto* gold = GoldController::Instance()) gold->ShowGoldView();
    auto* map = MapController::Instance();
    if (!map) return;
    map->EnableCurrentLevel();
    // The level grid follows the map to the level that is current now.
    ClickStartButton();
    // A level that is already complete gets no scroll and no intro.
    if (map->LevelIsComplete()) return;
    ShowRoomIntroAfterScroll(map);
    map->ShowAnimScroll(map->GetCurrentLevelKey());
}

void GameController::ClickRestartLevelButton() { ReplayGame(); }

void GameController::AskReplay() {
    if (replayWindow)
        replayWindow->Open();
    else
        ReplayGame();
}

void GameController::ReplayGame() {
    // What the completion view offered is paid before the board is cleared.
    PayWinReward();
    SetShown(buttonWinLevel, false);
    SetShown(buttonWinRewardLevel, false);
    CloseCompleteDialog();
    Timer::Schedule(this, 0.3f, [this] {
        replay::Start(GameState::libraryItemName);
        if (board) {
            board->ResetVariables();
            board->EnableStep();
        }
        // The painting screen stays up; its back control went with the completion view.
        SetShown(buttonBack, true);
        ChangeGameMusic();
    });
}

void GameController::CloseCompleteDialog() {
    SetShown(dialogOverlay, false);
    SetShown(SalutWin, false);
    if (completeDialog) {
        if (!completeDialogHomeKnown_) {
            completeDialogHome_ = completeDialog->transform().LocalPosition();
            completeDialogHomeKnown_ = true;
        }
        if (completeOutTr) engine::Tweens::Move(completeDialog, completeOutTr->transform().Position(), motion::MoveTime(0.3f));
    }
    Timer::Schedule(this, 0.3f, [this] { SetShown(completeDialog, false); });
    Sound::PlayButton(Sound::Button::Default);
}

void GameController::CompleteItemShow() {
    // The sound plays even without a map; the animation needs a current level.
    Sound::PlayCompleteItemSound();
    if (auto* map = MapController::Instance())
        if (map->currentLevel) map->currentLevel->ShowAnimElement();
}

void GameController::ShareCompleteGame() {
    picture_export::ShareAndTell(picture_export::PictureOf(GameState::libraryItemName, GameState::colorImage.get(),
                                                           GameState::grayImage.get()));
}

engine::Routine GameController::ShareScreenshot() {
    co_await engine::Wait(0.3f);
    co_await engine::EndOfFrame();
}
