#include "game/GameController.h"

#include "board/Board.h"
#include "camera/MainCamera.h"
#include "catalogue/LibraryItem.h"
#include "economy/BombController.h"
#include "economy/BreakTimeWindow.h"
#include "economy/BucketController.h"
#include "economy/FinishNowWindow.h"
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
#include "engine/ui/Selectable.h"
#include "feedback/Music.h"
#include "feedback/Sound.h"
#include "framework/CUtils.h"
#include "framework/GameConfig.h"
#include "framework/Timer.h"
#include "game/GameState.h"
#include "map/MapController.h"
#include "map/ProgressImageSlider.h"
#include "map/ProgressSlider.h"
#include "services/FirebaseController.h"
#include "services/SecondAnalytics.h"

using Tamsel::Map::MapController;

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

bool Shown(const engine::GameObject* object) { return object && object->ActiveSelf(); }

std::string CurrentLevelName() {
    auto* map = MapController::Instance();
    return Tamsel::Map::EnumName(map ? map->GetCurrentLevelKey() : Tamsel::Map::LevelKey::Room_1);
}

void SendEvent(const std::string& name) {
    SecondAnalytics::ReportEvent(name);
    FirebaseController::LogEvent(name);
}

void ShowRoomIntroAfterScroll(MapController* map) {
    map->EndAninEvent.Add([map] {
        map->EndAninEvent.RemoveAll();
        if (map->currentLevel) map->currentLevel->ShowHideAnim();
    });
}

}  // namespace

// ---------------------------------------------------------------- start-up

void GameController::Awake() {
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
    OnMyWorkClick();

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
    if (restartLevelButton) restartLevelButton->onClick.Add([this] { ClickRestartLevelButton(); });
    if (firstStart) {
        prefs.SetInt(FIRST_START_KEY, 1);
        prefs.Save();
    }
    // No map window opens the level yet: start-up opens the current level and
    // shows its pictures.
    ClickStartButton();
    SetFooterActive(0);
    homeShownFrame_ = engine::Time::frameCount;
}

void GameController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

const LevelSpritesData* GameController::FindCurrentLevelSpriteData() {
    auto* map = MapController::Instance();
    const auto key = map ? map->GetCurrentLevelKey() : Tamsel::Map::LevelKey::Room_1;
    for (const auto& data : levelsSpriteData)
        if (data.LevelKey == key) return &data;
    engine::Log::Error("Not have levels sprites data for level " + Tamsel::Map::EnumName(key));
    return nullptr;
}

// ---------------------------------------------------------------- opening a picture

void GameController::OnLibraryItemClicked(LibraryItem* item) {
    if (!item) return;
    std::string why;
    if (!Board::CheckPicture(item->colorImage.get(), item->grayImage.get(), &why)) {
        engine::Log::Error("Picture " + CurrentLevelName() + "_" + item->itemName + " cannot be opened: " + why);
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
    GameState::libraryItemName = CurrentLevelName() + "_" + item->itemName;
    GotoMainScreen();
    SendEvent("image_start_" + item->itemName);
}

void GameController::GotoMainScreen() {
    Timer::Schedule(this, 0, [this] {
        SetShown(canvasHome, false);
        SetShown(canvasMain, true);
        // The completion view hides the back control; every unfinished picture
        // brings it back (also those opened after an advert or from a photo).
        SetShown(buttonBack, CUtils::Prefs().GetString("item_status_" + GameState::libraryItemName) != "complete");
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

int GameController::GetCountCompleteLevels() const {
    if (!currentLevelSpriteData) return 0;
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
    if (engine::Time::time - lastChangeTime <= 60) return;
    Music::Play(kRotation[selectMusicIndex]);
    selectMusicIndex = (selectMusicIndex + 1) % 3;
    lastChangeTime = engine::Time::time;
}

void GameController::OpenUrl(const std::string& url) { engine::Platform::OpenURL(url); }

// ---------------------------------------------------------------- every frame

void GameController::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape) && Shown(canvasHome) &&
        homeShownFrame_ != engine::Time::frameCount) {
        if (auto* app = engine::App::Current())
            app->Quit();
        else
            engine::Platform::Quit();
    }
    const auto* render = engine::RenderSystem::Current();
    const int width = render ? static_cast<int>(render->ScreenSize().x) : 0;
    if (width != screenWidth) {
        screenWidth = width;
        UpdateGridUI();
    }
}

// ---------------------------------------------------------------- completion and leaving

void GameController::OnComplete(float delay, bool doubleOpen) {
    if (auto* slider = Tamsel::ProgressImageSlider::Instance()) slider->DisableSlider();
    if (auto* help = HelpController::Instance()) help->HideHelpButton();
    if (auto* bucket = BucketController::Instance()) bucket->HideBucketButton();
    if (auto* bomb = BombController::Instance()) bomb->HideBombButton();
    Timer::Schedule(this, delay, [this, doubleOpen] {
        if (!doubleOpen) {
            auto& prefs = CUtils::Prefs();
            const int count = prefs.GetInt("count_finish_image", 0) + 1;
            prefs.SetInt("count_finish_image", count);
            prefs.Save();
            const std::string name = "image_finished_" + std::to_string(count);
            FirebaseController::LogEvent(name);
            SecondAnalytics::ReportEvent(name);
        }
        if (MainCamera::Instance) MainCamera::Instance->WinZoom();
        SetShown(SalutWin, true);
    });
}

void GameController::OnMainBackClick(bool isBack) {
    if (auto* finishNow = FinishNowWindow::Instance()) finishNow->StopTimer();
    if (auto* breakTime = BreakTimeWindow::Instance()) breakTime->StopTimer();
    if (auto* bucket = BucketController::Instance()) bucket->CancelPaint();
    if (auto* bomb = BombController::Instance()) bomb->CancelPaint();
    Sound::PlayButton(Sound::Button::Default);
    if (board) board->SaveProgress();
    SetShown(SalutWin, false);
    SetShown(canvasMain, false);
    SetShown(mainScreenObjects, false);
    if (board) board->ResetVariables();
    ChangeGameMusic();
    DoTab(currentTab);
    SetShown(canvasHome, true);
    homeShownFrame_ = engine::Time::frameCount;
    SetShown(mapButton, true);
    if (auto* map = MapController::Instance()) map->EnableCurrentLevel();
    CanHideGoldView = false;
    if (isBack) {
        if (auto* slider = Tamsel::ProgressSlider::Instance()) slider->EnableSlider();
    }
    if (auto* gold = GoldController::Instance()) gold->ShowGoldView();
}

void GameController::ClickRestartLevelButton() {
    auto& prefs = CUtils::Prefs();
    prefs.SetString("item_status_" + GameState::libraryItemName, "none");
    prefs.Save();
    if (board) board->DeleteProgress();
    if (currentLibraryItem) currentLibraryItem->OnClick();
    if (auto* map = MapController::Instance())
        if (map->currentLevel) map->currentLevel->ChangeStateElements();
}
