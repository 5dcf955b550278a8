// gtest side of the board scene kit: the scene must start, scripts must run.
#pragma once
#include <gtest/gtest.h>

#include "BoardSceneKit.h"

namespace board_test {

using board_kit::GrayOf;
using board_kit::MakeFullPicture;
using board_kit::MakePicture;
using board_kit::MeshColor;
using board_kit::PaletteColor;
using board_kit::Picture;

// Tap and Drag turn tiles into canvas points, write one script line and play it to its end, so the
// scene has already settled when they return.
class BoardScene : public board_kit::BoardScene {
public:
    explicit BoardScene(int poolAmount = 64, int width = 360, int height = 640)
        : board_kit::BoardScene(poolAmount, width, height) {
        // A constructor cannot hold a fatal assertion, so a failed start is only recorded and the
        // test body still runs.
        EXPECT_TRUE(ok) << error;
    }
    void Run(const std::string& script) { ASSERT_TRUE(board_kit::BoardScene::Run(script)) << error; }
    void Tap(const Tile* t) { Run("tap " + Point(CanvasOf(t)) + "\n"); }
    void Drag(const Tile* from, const Tile* to, float seconds = 1) {
        Run("drag " + Point(CanvasOf(from)) + " " + Point(CanvasOf(to)) + " " + std::to_string(seconds) + "\n");
    }
};

}  // namespace board_test
