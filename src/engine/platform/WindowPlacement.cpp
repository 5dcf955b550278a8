#include "engine/platform/WindowPlacement.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// The largest portrait window that fits w x h.
void FitPortrait(int maxW, int maxH, int& w, int& h) {
    // Height leads: 1728 x 936 gives 936 * 9 / 16 = 526 wide. Only when that is too wide does the
    // width lead instead.
    h = maxH;
    w = h * kWindowAspectW / kWindowAspectH;
    if (w > maxW) {
        w = maxW;
        h = std::min(maxH, w * kWindowAspectH / kWindowAspectW);
    }
}

// 64-bit sums: a remembered window may hold any int the file had.
const ScreenArea* AreaAt(const std::vector<ScreenArea>& areas, long long px, long long py) {
    for (const ScreenArea& a : areas)
        if (px >= a.x && px < 0LL + a.x + a.w && py >= a.y && py < 0LL + a.y + a.h) return &a;
    return nullptr;
}

}  // namespace

WindowPlacement ChooseWindowPlacement(const std::vector<ScreenArea>& usable,
                                      const std::optional<WindowPlacement>& saved) {
    ScreenArea primary = usable.empty() ? ScreenArea{0, 0, 1280, 720} : usable.front();
    if (primary.w <= 0 || primary.h <= 0) primary = {0, 0, 1280, 720};
    WindowPlacement p;

    if (saved && saved->w > 0 && saved->h > 0) {
        // The screen under the window's centre, else the primary one.
        const ScreenArea* area = AreaAt(usable, 0LL + saved->x + saved->w / 2, 0LL + saved->y + saved->h / 2);
        ScreenArea a = area ? *area : primary;
        if (a.w <= 0 || a.h <= 0) a = primary;
        // Too large for that screen now: shrink, keeping the proportions.
        const double f = std::min({1.0, static_cast<double>(a.w) / saved->w, static_cast<double>(a.h) / saved->h});
        p.w = static_cast<int>(saved->w * f);
        p.h = static_cast<int>(saved->h * f);
        // A sliver (16384 x 16 shrunk to 1920 x 1) is no window: never below
        // the smallest useful size, nor above the screen.
        p.w = std::clamp(p.w, std::min(kWindowMinW, a.w), a.w);
        p.h = std::clamp(p.h, std::min(kWindowMinH, a.h), a.h);
        p.x = std::clamp(saved->x, a.x, a.x + a.w - p.w);
        p.y = std::clamp(saved->y, a.y, a.y + a.h - p.h);
        p.maximized = saved->maximized;
        return p;
    }

    // Nine tenths of the usable height leaves the title bar and a margin.
    FitPortrait(primary.w * 9 / 10, primary.h * 9 / 10, p.w, p.h);
    p.w = std::max(p.w, std::min(kWindowMinW, primary.w));
    p.h = std::max(p.h, std::min(kWindowMinH, primary.h));
    p.x = primary.x + (primary.w - p.w) / 2;
    p.y = primary.y + (primary.h - p.h) / 2;
    return p;
}

std::optional<WindowPlacement> ReadWindowPlacement(const std::string& path) {
    std::ifstream f(path);
    if (!f) return std::nullopt;
    std::string line;
    std::getline(f, line);
    std::istringstream in(line);
    WindowPlacement p;
    int maximized = 0;
    if (!(in >> p.x >> p.y >> p.w >> p.h >> maximized)) return std::nullopt;
    // Only the size is range-checked here; a position off every screen is handled by
    // ChooseWindowPlacement.
    if (p.w < 16 || p.h < 16 || p.w > 16384 || p.h > 16384) return std::nullopt;
    p.maximized = maximized != 0;
    return p;
}

bool WriteWindowPlacement(const std::string& path, const WindowPlacement& p) {
    // Written next to the target and renamed, so a crash leaves the old file.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::trunc);
        if (!f) return false;
        f << p.x << ' ' << p.y << ' ' << p.w << ' ' << p.h << ' ' << (p.maximized ? 1 : 0) << '\n';
        // Flushing brings out a write error before the rename can replace the good file.
        if (!f.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

std::vector<ScreenArea> UsableScreenAreas() {
    std::vector<ScreenArea> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        // Falls back to the full bounds when the usable ones are unavailable; a display with
        // neither is left out.
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

}  // namespace engine
