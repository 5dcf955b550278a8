// Painted areas are drawn without lines between tiles of one colour, at
// every zoom, in a finished picture and in one partly painted.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/render/RenderDevice.h"

using namespace board_test;
using engine::Color32;

namespace {

// Large areas of one colour with a transparent corner and a one-tile stripe.
const std::vector<std::string> kRows = {
    "..rrrrrrrrrrbbbbbbbb", ".rrrrrrrrrrrbbbbbbbb", "rrrrrrrrrrrrbbbbbbbb", "rrrrrrrrrrrrbbbbbbbb",
    "rrrrrrrrrrrrbbbbbbbb", "rrrrrrrrrrrrbbbbbbbb", "ggggggggggggggggggyy", "rrrrrrrrrrrrbbbbbbbb",
    "rrrrrrrrrrrrbbbbbbbb", "rrrrrrrrrrrrbbbbbbbb", "yyyyyyyyyygggggggggg", "yyyyyyyyyygggggggggg",
    "yyyyyyyyyygggggggggg", "yyyyyyyyyygggggggggg", "yyyyyyyyyygggggggggg", "yyyyyyyyyygggggggggg",
    "yyyyyyyyyygggggggggg", "yyyyyyyyyygggggggggg", "yyyyyyyyyygggggggggg", "yyyyyyyyyygggggggggg",
};

void PaintWhere(BoardScene& s, const std::function<bool(const Tile*)>& which) {
    for (Tile* t : s.board->tiles)
        if (!t->isPainted && which(t)) {
            GameState::selectedNumber = t->number;
            t->Paint();
        }
    s.Frame(40);  // the finishing zoom-out has ended
}

// Pixels between the centres of neighbouring painted tiles of one colour that
// show anything else, in the part of the screen above the palette.
std::vector<std::string> Seams(BoardScene& s) {
    s.cameraZoom->SetEnabled(false);
    s.Frame();
    const engine::Image img = s.app.Device()->ReadPixels();
    const int usableHeight = img.Height() - static_cast<int>(std::ceil(120 * s.app.CanvasScale()));
    std::vector<std::string> seams;
    for (Tile* t : s.board->tiles) {
        if (!t->isPainted) continue;
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
            const Tile* u = s.TileAt(t->x + dx, t->y + dy);
            if (!u || !u->isPainted || !(Color32::From(u->color) == Color32::From(t->color))) continue;
            const engine::Vec2 a = s.ScreenOf(t), b = s.ScreenOf(u);
            const int steps = static_cast<int>(std::ceil(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y))));
            for (int i = 0; i <= steps; ++i) {
                const float f = steps ? static_cast<float>(i) / static_cast<float>(steps) : 0;
                const int px = static_cast<int>(std::floor(a.x + (b.x - a.x) * f));
                const int py = static_cast<int>(std::floor(a.y + (b.y - a.y) * f));
                if (px < 0 || py < 0 || px >= img.Width() || py >= usableHeight) continue;
                const Color32 got = img.GetPixel(px, py);
                if (!(got == Color32::From(t->color)) && seams.size() < 5)
                    seams.push_back("pixel " + std::to_string(px) + "," + std::to_string(py) + " between tiles " +
                                    std::to_string(t->x) + "," + std::to_string(t->y) + " and " + std::to_string(u->x) +
                                    "," + std::to_string(u->y));
            }
        }
    }
    return seams;
}

void ExpectNoSeamsAtZooms(BoardScene& s, const char* what) {
    Board& b = *s.board;
    const engine::Vec3 home = s.boardCam->transform().Position();
    // From beyond the full view to the closest zoom, with the camera moved by
    // fractions of a tile so tile edges fall at every place within a pixel.
    const float scales[] = {2, 1, 0.83f, 0.61f, 0.37f, 0.2f, 0.11f};
    int k = 0;
    for (float scale : scales) {
        const float size = scale * b.maxOrthographicSize;
        s.boardCam->orthographicSize = size;
        s.boardCam->transform().SetPosition({home.x + 0.013f * static_cast<float>(k), home.y - 0.029f * static_cast<float>(k), home.z});
        ++k;
        const auto seams = Seams(s);
        EXPECT_TRUE(seams.empty()) << what << " at camera size " << size << ": " << seams.front();
    }
}

}  // namespace

TEST(BoardSeams, FinishedAndPartlyPaintedPicturesShowNoLinesInsideOneColour) {
    {
        BoardScene s(64, 360, 640);
        s.Open(MakePicture(kRows));
        s.Frame();
        PaintWhere(s, [](const Tile* t) { return t->number != 0; });
        ASSERT_TRUE(s.board->isGameComplete);
        ExpectNoSeamsAtZooms(s, "finished");
    }
    {
        BoardScene s(64, 540, 960);
        s.Open(MakePicture(kRows));
        s.Frame();
        const Color32 r = board_kit::PaletteColor('r'), y = board_kit::PaletteColor('y');
        PaintWhere(s, [&](const Tile* t) { return Color32::From(t->color) == r || Color32::From(t->color) == y; });
        ASSERT_FALSE(s.board->isGameComplete);
        ExpectNoSeamsAtZooms(s, "partly painted");
    }
}
