// What the browser test and bench/web ask the page: where things are on
// the canvas (in canvas pixels, top-left origin), how long painting takes
// and what a GET through the game's HttpClient gives. Read-only except
// pr_web_paint_bench, which paints like the bucket does.
#include <emscripten.h>

#include <string>

#include "board/Board.h"
#include "board/Tile.h"
#include "engine/app/App.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"

namespace {
std::string g_answer;

Board* TheBoard() { return GameController::instance ? GameController::instance->board : nullptr; }
}  // namespace

extern "C" {

// "x,y" of the centre of the visible object at path; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* pr_web_point_of(const char* path) {
    g_answer.clear();
    engine::App* app = engine::App::Current();
    engine::GameObject* g = app ? app->GetWorld().Find(path) : nullptr;
    if (!g || !g->ActiveInHierarchy()) return g_answer.c_str();
    engine::Vec2 p;
    if (auto* rt = g->GetComponent<engine::RectTransform>()) p = rt->ScreenCenter();
    else if (engine::Camera* cam = engine::Camera::Main()) p = cam->WorldToScreenPoint(g->transform().Position());
    else return g_answer.c_str();
    g_answer = std::to_string(p.x) + "," + std::to_string(p.y);
    return g_answer.c_str();
}

// "x,y;x,y;..." of up to max unpainted tiles of a number on the open board
// (every number when number is 0).
EMSCRIPTEN_KEEPALIVE const char* pr_web_tiles_of(int number, int max) {
    g_answer.clear();
    Board* board = TheBoard();
    if (!board || !board->boardCam) return g_answer.c_str();
    int n = 0;
    for (Tile* t : board->GetNotPaintedTiles()) {
        if (n >= max) break;
        if (!t || t->isPainted || (number && t->number != number)) continue;
        engine::Vec2 p = board->boardCam->WorldToScreenPoint(board->TileWorldPosition(*t));
        if (!g_answer.empty()) g_answer += ";";
        g_answer += std::to_string(t->number) + ":" + std::to_string(p.x) + "," + std::to_string(p.y);
        ++n;
    }
    return g_answer.c_str();
}

// Paints up to count unpainted tiles and returns the mean microseconds a tile.
EMSCRIPTEN_KEEPALIVE double pr_web_paint_bench(int count) {
    Board* board = TheBoard();
    if (!board) return -1;
    std::vector<Tile*> tiles = board->GetNotPaintedTiles();
    int done = 0;
    const double start = emscripten_get_now();
    for (Tile* t : tiles) {
        if (done >= count) break;
        if (!t || t->isPainted) continue;
        board->PaintTile(t);
        ++done;
    }
    const double ms = emscripten_get_now() - start;
    return done ? ms * 1000.0 / done : -1;
}

// One GET through the game's HttpClient (the browser test's check of it):
// pr_web_http_get starts it, pr_web_http_result answers "" while it runs,
// then "status|body bytes|error".
namespace {
engine::HttpRequestPtr g_request;
}

EMSCRIPTEN_KEEPALIVE void pr_web_http_get(const char* url, double maxBodyBytes) {
    engine::HttpClient* client = engine::HttpClient::Default();
    if (!client) return;
    engine::HttpOptions o = client->Defaults();
    if (maxBodyBytes > 0) o.maxBodyBytes = static_cast<std::size_t>(maxBodyBytes);
    g_request = client->Get(url, {}, o);
}

EMSCRIPTEN_KEEPALIVE const char* pr_web_http_result() {
    g_answer.clear();
    if (!g_request || !g_request->Done()) return g_answer.c_str();
    g_answer = std::to_string(g_request->Status()) + "|" + std::to_string(g_request->Body().size()) + "|" +
               g_request->Error();
    return g_answer.c_str();
}
}
