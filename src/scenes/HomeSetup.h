// The home screen of the game scene:
//
//   canvasHome
//     Background, Header (Title), mapButton
//     List/Grid              level tab: the level's pictures, then server pictures
//     MyWork/List/Grid       my-work tab (MyWork/nowork: its placeholder, with toPictures)
//     Create                 create tab:
//       createListItems/Grid   list view; Grid's first child is the fixed "create" cell
//                              (createListItems/Grid/CreateCell, its Button: createButton;
//                              createListItems/nocreate: the placeholder, with toPictures)
//       (createScreen)         the editor view, made by the editor's own builder under Create
//     Footer/Tab_0..Tab_2    FooterButton per tab (level, my work, create)
//     Downloading            hidden holder of server cells whose images still load
//
// Cells are made by MakeLibraryItem ("Item_" + name once named).
#pragma once
#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class FooterButton;
class GameController;
class LibraryItem;

namespace scenes {

struct HomeSetupResult {
    engine::GameObject* canvasHome = nullptr;
    engine::GameObject* mapButton = nullptr;
    engine::GameObject* gridLayout = nullptr;
    engine::GameObject* myWorkGridLayout = nullptr;
    engine::GameObject* createGridLayout = nullptr;
    engine::GameObject* nowork = nullptr;
    engine::GameObject* nocreate = nullptr;  // the create tab's placeholder
    engine::GameObject* createTab = nullptr;        // parent of createListItems and createScreen
    engine::GameObject* createListItems = nullptr;
    engine::Button* createButton = nullptr;         // the fixed first cell of the create grid
    engine::GameObject* downloadingItemsTr = nullptr;
    std::vector<FooterButton*> footerbuttons;
    std::vector<engine::GameObject*> tabContents;
};

// Pictures (1-based, in every level) that a rewarded advert unlocks; none is
// on a gold price position (7, 14, 21, ...).
inline constexpr int kAdvertPictures[] = {5, 12};

// Builds the home screen and sets the catalogue fields of flow (createScreen
// is left to the editor's builder).
HomeSetupResult BuildHome(GameController* flow);

// A cell of the home grids under parent (the cell template).
LibraryItem* MakeLibraryItem(engine::GameObject* parent);

}  // namespace scenes
