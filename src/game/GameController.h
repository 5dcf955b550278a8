// GameController: the game flow of the game scene. Keeps the home screen
// (canvasHome) and the painting screen (canvasMain + mainScreenObjects)
// apart, opens a picture by filling GameState and showing the painting
// screen (the board loads as it is enabled), rotates the music and handles
// the back key on the home screen.
//
// The home grids, tabs and the server picture list are implemented in
// src/catalogue/ (HomeGrid.cpp, RemoteList.cpp).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/BaseController.h"
#include "game/LevelSpritesData.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class Board;
class FooterButton;
class CreateManager;
class LibraryItem;
class ReplayWindow;
struct LItem;

class GameController : public BaseController {
public:
    static inline GameController* instance = nullptr;

    // Scene values
    std::vector<LevelSpritesData> levelsSpriteData;
    Board* board = nullptr;
    engine::GameObject* canvasHome = nullptr;
    engine::GameObject* canvasMain = nullptr;
    engine::GameObject* mainScreenObjects = nullptr;
    engine::GameObject* SalutWin = nullptr;
    engine::GameObject* lessonBlock = nullptr;
    engine::GameObject* mapButton = nullptr;
    engine::GameObject* buttonBack = nullptr;
    engine::Button* restartLevelButton = nullptr;
    // Completion view: the dimming overlay, the view, where it slides to when
    // closed, its two next buttons and the back control of a complete picture.
    engine::GameObject* dialogOverlay = nullptr;
    engine::GameObject* completeDialog = nullptr;
    engine::GameObject* completeOutTr = nullptr;
    engine::GameObject* buttonWinLevel = nullptr;
    engine::GameObject* buttonWinRewardLevel = nullptr;
    engine::Button* backFromCompleteLevelButton = nullptr;
    ReplayWindow* replayWindow = nullptr;  // asks before a finished picture is painted again
    // The picture-entry template: a new entry under parent.
    std::function<LibraryItem*(engine::GameObject* parent)> itemTemplate;
    engine::GameObject* gridLayout = nullptr;
    // Home tabs (level, my work, create): footer buttons and tab contents in tab order.
    std::vector<FooterButton*> footerbuttons;
    std::vector<engine::GameObject*> tabContents;
    engine::GameObject* myWorkGridLayout = nullptr;
    engine::GameObject* createGridLayout = nullptr;  // its first child is the fixed "create" cell
    engine::GameObject* nowork = nullptr;
    engine::GameObject* nocreate = nullptr;  // placeholder of the create tab
    engine::GameObject* createListItems = nullptr;  // the create tab's list view
    engine::GameObject* createScreen = nullptr;     // the create tab's editor view
    CreateManager* createManager = nullptr;         // the editor on createScreen
    engine::GameObject* downloadingItemsTr = nullptr;  // hidden holder of loading server cells
    LibraryItem* firstItem = nullptr;
    int column = 2;
    float cellSize = 0;

    const LevelSpritesData* currentLevelSpriteData = nullptr;
    std::vector<LibraryItem*> allItems;
    std::vector<std::string> allItemsNames;
    LibraryItem* currentLibraryItem = nullptr;
    int currentTab = 0;
    bool CanHideGoldView = false;
    float lastChangeTime = -2147483648.0f;
    int selectMusicIndex = 0;
    int screenWidth = 0;
    std::string KeyPref = "library_items";
    int countFinishItemsBeforeOpenNextLevel = 5;
    bool isLevelComplete = false;

    static constexpr const char* FIRST_START_KEY = "firstStart";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnLibraryItemClicked(LibraryItem* item);
    void GotoMainScreen();
    void ClickStartButton();
    void OpenRandomLevel();
    int GetCountLevels() const;
    int GetCountCompleteLevels() const;
    void ChangeGameMusic();
    void OpenUrl(const std::string& url);
    // The server picture list: a routine on this component (empty url: nothing).
    void GetDataFromServer(const std::string& url);
    std::vector<LItem> GetLibraryItems(const std::string& data);
    std::vector<LItem> GetDownloadedItems();

    // Completion and leaving the board.
    static constexpr const char* COUNT_FINISH_IMAGE_KEY = "count_finish_image";
    void OnComplete(float delay, bool doubleOpen);
    void OnMainBackClick(bool isBack);
    void ClickNextLevelAfterComplete();
    void ClickRestartLevelButton();
    // Replay and "Paint again" ask first; yes runs ReplayGame.
    void AskReplay();
    // Paints the picture again from scratch; it stays finished meanwhile.
    void ReplayGame();
    // The completion view's gold is still to be taken.
    bool WinRewardPending() const { return winRewardPending_; }
    // Pays the completion view's +10 unless a next button took it already:
    // Next, Replay, the back key and the game's end all pay it once.
    void PayWinReward();
    // x2 pays its doubled gold with its advert instead.
    void DropWinReward() { winRewardPending_ = false; }
    void OnApplicationPause(bool paused) override;
    void CloseCompleteDialog();
    void CompleteItemShow();
    // Share on a desktop: the PNG saved, its path on the clipboard, the file shown (export/Share).
    void ShareCompleteGame();
    // Waits 0.3 s and a frame end, then does nothing; nothing starts it.
    engine::Routine ShareScreenshot();

    // Home grid and tabs
    void OnTabClick(int tabIndex);
    void SetFooterActive(int footerIndex);
    void DoTab(int tabIndex);
    void UpdateGridUI();
    void OnMyWorkClick();
    void OnCreateTabClick();
    // Create tab: pick a photo and open it in the editor (src/catalogue/CreateFlow.cpp).
    void OnCreateButtonClick();
    void PickImage(int maxSize);
    void TakeDroppedPhotos();
    void OnBackFromCreateScreen();
    void AddItemToHome(const LItem& lItem, bool isDownloading);
    int GetCountColorImages(Tamsel::Map::LevelKey levelKey) const;

    // Scrolls the level grid so the first picture not finished is in view.
    void ShowNextUnfinished();

    // The sprite data of the map's current level, or none with the error line.
    const LevelSpritesData* FindCurrentLevelSpriteData();

private:
    void BuildLevelList();
    void ClearList();
    engine::Routine DownloadLibraryItems(std::string url);
    LibraryItem* NewCell(engine::GameObject* parent);
    // Server cells placed by the level-grid build or a fetch: the next build removes them.
    std::vector<engine::Ref<LibraryItem>> serverItems_;
    // Frame in which the home screen was last shown: the back key quits only
    // on a press that starts while home is up.
    int64_t homeShownFrame_ = -1;
    bool revealPending_ = false;  // a picture was finished in this visit of the board
    // The current room has an element of that name.
    bool HasElement(const std::string& name) const;
    bool winRewardPending_ = false;  // the completion view's next buttons are still to be pressed
    // Status of picture i (1-based) of the current level is "complete".
    bool LevelPictureComplete(int i) const;
    int CountCompleteInLevel() const;
    // Where the completion view sits when open (it slides away on closing).
    engine::Vec3 completeDialogHome_{};
    bool completeDialogHomeKnown_ = false;
};
