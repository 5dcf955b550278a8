// GameState: the open picture and the palette selection, shared by the game
// flow, the board, the palette and the tile input. Class-wide fields only.
#pragma once
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Math.h"

class GameState {
public:
    GameState() = delete;

    // A finger that went down on a tile of the selected number paints by dragging.
    static inline bool continuousPaint = false;
    static inline int selectedNumber = 1;
    static inline engine::Color selectedColor{};
    // The picture being opened: colour and grey images of the same pixel size.
    static inline std::shared_ptr<engine::Sprite> colorImage;
    static inline std::shared_ptr<engine::Sprite> grayImage;
    // Picture key: level key name + "_" + picture name.
    static inline std::string libraryItemName;

    // Back to the values of a fresh start (tests and scene reloads).
    static void Reset() {
        continuousPaint = false;
        selectedNumber = 1;
        selectedColor = {};
        colorImage.reset();
        grayImage.reset();
        libraryItemName.clear();
    }
};
