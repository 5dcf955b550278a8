// GameController: the game flow of the game scene. Keeps the home screen
// (canvasHome) and the painting screen (canvasMain + mainScreenObjects)
// apart, opens a picture by filling GameState and showing the painting
// screen (the board loads as it is enabled), rotates the music and handles
// the back key on the home screen.
//
// Until the home grid exists, the home screen is a plain list of the
// current level's pictures (one LibraryItem per picture).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/BaseController.h"
#include "game/LevelSpritesData.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class Board;
class LibraryItem;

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
    // The picture-entry template: a new entry under parent.
    std::function<LibraryItem*(engine::GameObject* parent)> itemTemplate;
    engine::GameObject* gridLayout = nullptr;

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
    // The server picture list (comes with the remote list work).
    void GetDataFromServer(const std::string& url);

    // Completion and leaving the board (the short form the painting screen needs now).
    void OnComplete(float delay, bool doubleOpen);
    void OnMainBackClick(bool isBack);
    void ClickRestartLevelButton();

    // Home grid entry points (the plain list stands in for the grid).
    void SetFooterActive(int footerIndex);
    void UpdateGridUI();
    void OnMyWorkClick();
    void DoTab(int tabIndex);

    // The sprite data of the map's current level, or none with the error line.
    const LevelSpritesData* FindCurrentLevelSpriteData();

private:
    void BuildLevelList();
    void ClearList();
    // Frame in which the home screen was last shown: the back key quits only
    // on a press that starts while home is up.
    int64_t homeShownFrame_ = -1;
};
