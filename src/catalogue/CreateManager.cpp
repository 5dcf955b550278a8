/*
 * Turns a loaded photo into a picture through a chain of images, each rebuilt from the one before:
 * LoadImage fills imageTexture and imageColors, UpdateTexture cuts out the square under the frame,
 * UpdateColorTexture shrinks that cut by the slider and derives the grey preview, and Apply merges
 * the colours and saves. Dragging and zooming re-enter the chain at the crop, the slider one step
 * later. The crop is computed from the photo's anchored position and scale, so both must be set
 * before UpdateTexture runs. PhotoDragArea feeds pointer movement and the wheel into the same
 * methods.
 */
#include "catalogue/CreateManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "board/BoardRules.h"
#include "catalogue/TextureScale.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/CUtils.h"
#include "framework/I18n.h"
#include "framework/Timer.h"
#include "framework/Toast.h"
#include "game/GameController.h"
#include "game/GameState.h"
#include "map/LevelKey.h"
#include "map/MapController.h"

using engine::Color32;
using engine::Vec2;

namespace {

constexpr const char* kLastCreateKey = "last_create_item";
// The same key as kCreateKey in HomeGrid.cpp, which builds the create grid from this list; the two
// must stay equal.
constexpr const char* kCreateListKey = "mycreate_items";

bool IsClear(Color32 c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; }
bool IsOpaqueWhite(Color32 c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }
// Alpha is left out, so pixels that differ in opacity alone are at distance 0. Black against white
// gives the largest value, 765.
int Distance(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

std::string CurrentLevelName() {
    auto* map = Tamsel::Map::MapController::Instance();
    return Tamsel::Map::EnumName(map ? map->GetCurrentLevelKey() : Tamsel::Map::LevelKey::Room_1);
}

engine::RectTransform* RectOf(engine::UIImage* image) { return image ? image->rectTransform() : nullptr; }

}  // namespace

// ---------------------------------------------------------------- pure rules

bool CreateManager::IsColorSimilar(Color32 color1, Color32 color2) { return Distance(color1, color2) < 61; }

// Under the default floating-point rounding mode nearbyint takes ties to the even side: 2.5 gives
// 2 and 3.5 gives 4.
int CreateManager::RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The short side becomes frameSize and the long side keeps the proportion: 640 x 480 gives 200 *
// 640 / 480 = 266.67, so 267 x 200. A zero or negative side gives 0 x 0.
CreateManager::Size CreateManager::ReducedSize(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    if (height > width) return {frameSize, RoundHalfEven(double(frameSize) * height / width)};
    return {RoundHalfEven(double(frameSize) * width / height), frameSize};
}

Color32 CreateManager::GrayOf(Color32 c) {
    if (IsClear(c)) return {};
    const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
    // Weighted brightness, so pure red gives 0.299 * 255 = 76.2 and becomes (76, 76, 76, 255). A
    // half-transparent pixel also comes out fully opaque.
    const int v = std::clamp(RoundHalfEven(255.0f * (0.299f * r + 0.587f * g + 0.114f * b)), 0, 255);
    const auto level = static_cast<std::uint8_t>(v);
    return {level, level, level, 255};
}

// Works in place and in storage order, so a pixel is compared with neighbours that are already
// merged. Greys 100, 110, 120, 130 in the first row become 100, 100, 100, 130: the third is 60
// away from the merged 100 and joins it, the fourth is 90 away and stays. Comparing with the
// unmerged values instead would let a smooth gradient run into one colour.
void CreateManager::MergeColors(std::vector<Color32>& pixels, int width) {
    const long n = static_cast<long>(pixels.size());
    for (long i = 0; i < n; ++i) {
        const Color32 p = pixels[std::size_t(i)];
        if (IsClear(p) || IsOpaqueWhite(p)) continue;
        long best = -1;
        int bestDistance = INT_MAX;
        if (i - 1 >= 0) {
            best = i - 1;
            bestDistance = Distance(p, pixels[std::size_t(i - 1)]);
        }
        if (width > 0 && i - width >= 0) {
            const int d = Distance(p, pixels[std::size_t(i - width)]);
            // Strictly smaller, so on a tie the previous pixel wins over the one a row below.
            if (d < bestDistance) {
                best = i - width;
                bestDistance = d;
            }
        }
        if (best >= 0 && bestDistance <= kMergeDistance) {
            pixels[std::size_t(i)] = pixels[std::size_t(best)];
            continue;
        }
        // Unlike both neighbours: the nearest earlier pixel of a similar colour, if any.
        for (long j = i - 2; j >= 0; --j) {
            if (IsColorSimilar(p, pixels[std::size_t(j)])) {
                pixels[std::size_t(i)] = pixels[std::size_t(j)];
                break;
            }
        }
    }
}

std::vector<Color32> CreateManager::BottomRows(const engine::Image& image) {
    const int w = image.Width(), h = image.Height();
    std::vector<Color32> out(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        // Image rows run top first, so output row 0 is read from image row h - 1. FromBottomRows
        // applies the same flip, which makes the two inverse to each other.
        const std::uint8_t* row = image.Data() + std::size_t(h - 1 - y) * std::size_t(w) * 4;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row + x * 4;
            out[std::size_t(y) * std::size_t(w) + std::size_t(x)] = {p[0], p[1], p[2], p[3]};
        }
    }
    return out;
}

engine::Image CreateManager::FromBottomRows(const std::vector<Color32>& pixels, int width, int height) {
    engine::Image image(width, height);
    // The pixel count must match the size exactly; a mismatch gives an empty image, as the loops
    // below would otherwise read past the end of the vector.
    if (image.Empty() || pixels.size() != std::size_t(width) * std::size_t(height)) return {};
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.Data() + std::size_t(height - 1 - y) * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            const Color32 c = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            std::uint8_t* p = row + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return image;
}

// ---------------------------------------------------------------- editor

void CreateManager::ShowSprite(engine::UIImage* target, std::shared_ptr<engine::Sprite> sprite) {
    if (!target) return;
    // A UI image without a sprite would draw a plain white box.
    target->SetEnabled(sprite != nullptr);
    target->sprite = std::move(sprite);
}

Vec2 CreateManager::PhotoPosition() const {
    auto* rt = RectOf(image);
    return rt ? rt->AnchoredPosition() : Vec2{};
}

void CreateManager::SetPhotoPosition(Vec2 position) {
    if (auto* rt = RectOf(image)) rt->SetAnchoredPosition(position);
}

int CreateManager::PhotoHeight() const {
    // The height is not stored but follows from the pixel count: 53400 pixels at width 267 give
    // 200. imageColors and originalWidth must therefore change together.
    return originalWidth > 0 ? static_cast<int>(imageColors.size() / std::size_t(originalWidth)) : 0;
}

float CreateManager::Divisor() const {
    if (!slider) return 1;
    // Mirrors the slider, so a higher value means finer pixels: on a range of 1 to 5, value 5
    // gives divisor 1 and value 1 gives 5. A result of zero or less falls back to 1, since
    // UpdateColorTexture divides by it.
    const float k = slider->minValue + slider->maxValue - slider->Value();
    return k > 0 ? k : 1;
}

// Runs each time the component is enabled, so a photo does not survive closing and reopening the
// editor.
void CreateManager::ResetVariables() {
    if (applyButton) applyButton->interactable = false;
    imageTexture.reset();
    imageColors.clear();
    originalWidth = 0;
    frameTexture.reset();
    colorTexture.reset();
    colorTextureColors.clear();
    grayTexture.reset();
    graySprite.reset();
    ShowSprite(image, nullptr);
    ShowSprite(preview, nullptr);
    if (sizeText) sizeText->text.clear();
    scale = 1;
    if (auto* rt = RectOf(image)) {
        rt->pivot = {0, 0};
        rt->transform().SetLocalScale(1);
    }
    // Set last: imageTexture is already null, so OnSliderChanged returns at once if the new value
    // triggers it.
    if (slider) slider->SetValue((slider->minValue + slider->maxValue) / 2);
}

bool CreateManager::LoadImage(std::shared_ptr<engine::Texture> texture) {
    // An unusable texture is turned away before anything changes, so the current photo stays. A
    // failed scaling below, by contrast, clears the editor.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return false;
    const Size size = ReducedSize(texture->Width(), texture->Height());
    if (!TextureScale::ThreadedScale(*texture, size.width, size.height, false)) {
        engine::Log::Error("Photo of " + std::to_string(texture->Width()) + "x" + std::to_string(texture->Height()) +
                           " cannot be reduced to " + std::to_string(size.width) + "x" +
                           std::to_string(size.height));
        ResetVariables();
        return false;
    }
    imageTexture = std::move(texture);
    if (applyButton) applyButton->interactable = true;
    originalWidth = size.width;
    // Crops are read from this copy, which has the reduced size, so it is taken after the scaling.
    imageColors = BottomRows(imageTexture->Pixels());

    // Every photo starts at zoom 1, whatever the last one was left at.
    scale = 1;
    ShowSprite(image, engine::Sprite::Create(imageTexture));
    if (auto* rt = RectOf(image)) {
        rt->pivot = {0, 0};
        rt->transform().SetLocalScale(1);
        image->SetNativeSize();
    }
    // Centred on the long axis (integer halves, truncated towards zero).
    if (size.height > size.width)
        SetPhotoPosition({0, static_cast<float>((frameSize - size.height) / 2)});
    else
        SetPhotoPosition({static_cast<float>((frameSize - size.width) / 2), 0});
    UpdateTexture();
    return true;
}

void CreateManager::UpdateTexture() {
    if (!HasPhoto() || originalWidth <= 0) return;
    // Side of the crop in photo pixels: 200 at zoom 1, 125 at zoom 1.6, 67 at zoom 3.
    const int n = RoundHalfEven(frameSize / double(scale));
    const Vec2 position = PhotoPosition();
    // The photo's corner lies at or left of the frame's, so a negative position becomes a positive
    // column: x = -80 at zoom 1.6 starts the crop at column 50.
    const int c0 = RoundHalfEven(-position.x / double(scale));
    const int r0 = RoundHalfEven(-position.y / double(scale));
    // The frame reaches beyond the photo: keep the last crop and preview.
    if (n <= 0 || c0 < 0 || r0 < 0 || c0 + n > originalWidth || r0 + n > PhotoHeight()) return;

    std::vector<Color32> frame(std::size_t(n) * std::size_t(n));
    for (int r = r0; r < r0 + n; ++r)
        for (int c = c0; c < c0 + n; ++c)
            frame[std::size_t(r - r0) * std::size_t(n) + std::size_t(c - c0)] =
                imageColors[std::size_t(r) * std::size_t(originalWidth) + std::size_t(c)];
    frameTexture = engine::Texture::FromImage(FromBottomRows(frame, n, n));
    UpdateColorTexture();
}

void CreateManager::UpdateColorTexture() {
    if (!frameTexture) return;
    // Starts again from the full-resolution crop, so raising the resolution after lowering it
    // brings the detail back instead of enlarging an already reduced image.
    colorTexture = engine::Texture::FromImage(frameTexture->Pixels());
    const float k = Divisor();
    if (k != 1) {
        // The side is truncated and kept at 1 or more: a crop of 67 with divisor 2 gives 33 x 33.
        const int m = std::max(1, static_cast<int>(static_cast<float>(frameTexture->Width()) / k));
        TextureScale::ThreadedScale(*colorTexture, m, m, false);
    }
    colorTextureColors = BottomRows(colorTexture->Pixels());

    std::vector<Color32> gray(colorTextureColors.size());
    std::transform(colorTextureColors.begin(), colorTextureColors.end(), gray.begin(), GrayOf);
    grayTexture = engine::Texture::FromImage(FromBottomRows(gray, colorTexture->Width(), colorTexture->Height()));
    grayTexture->filter = engine::FilterMode::Point;
    graySprite = engine::Sprite::Create(grayTexture);
    ShowSprite(preview, graySprite);
    if (sizeText) sizeText->text = std::to_string(colorTexture->Width()) + " x " + std::to_string(colorTexture->Height());
}

Vec2 CreateManager::ClampPosition(Vec2 position) const {
    if (originalWidth <= 0) return position;
    const double s = scale;
    const int n = RoundHalfEven(frameSize / s);
    // The photo covers the frame, and the rounded crop stays inside the photo.
    auto low = [&](int photoSide) {
        const double cover = frameSize - photoSide * s;
        const double crop = -(photoSide - n) * s;
        // The tighter limit wins. For a side of 267 at zoom 3 covering allows -601, but the
        // 67-pixel crop allows -600, so -600 is used. The 0 keeps the lower bound from rising
        // above the upper one.
        return static_cast<float>(std::min(0.0, std::max(cover, crop)));
    };
    return {engine::Clamp(position.x, low(originalWidth), 0), engine::Clamp(position.y, low(PhotoHeight()), 0)};
}

// Moves the photo without cropping; the caller follows with OnDrag to refresh the preview.
void CreateManager::MovePhoto(Vec2 delta) {
    if (!HasPhoto()) return;
    SetPhotoPosition(ClampPosition(PhotoPosition() + delta));
}

void CreateManager::OnDrag(engine::PointerEventData& /*eventData*/) {
    if (HasPhoto()) UpdateTexture();
}

void CreateManager::OnSliderChanged() {
    if (HasPhoto()) UpdateColorTexture();
}

void CreateManager::Zoom(bool isZoomIn) {
    // Float steps may end a hair beside a limit, so a scale within this margin counts as having
    // reached it.
    constexpr float kEps = 1e-4f;
    if (!HasPhoto()) return;
    if (isZoomIn && scale >= kMaxScale - kEps) return;
    if (!isZoomIn && scale <= kMinScale + kEps) return;
    // The photo point under the focus stays there: the same as moving the
    // pivot onto it, scaling, and moving the pivot back to the corner.
    const float old = scale;
    // Steps of 0.2 kept exact, so ten steps land on 3 and not just below it.
    scale = std::round((scale + (isZoomIn ? kScaleStep : -kScaleStep)) / kScaleStep) * kScaleStep;
    scale = engine::Clamp(scale, kMinScale, kMaxScale);
    const Vec2 focus{kZoomFocus, kZoomFocus};
    const Vec2 corner = PhotoPosition();
    // From zoom 1 with the corner at 0, one step in gives 150 - 150 * 1.2 = -30, and photo pixel
    // 150 is still drawn at 150 * 1.2 - 30 = 150. Clamping afterwards can shift that point near
    // the photo's edges.
    const Vec2 moved = focus - (focus - corner) * (scale / old);
    if (auto* rt = RectOf(image)) rt->transform().SetLocalScale({scale, scale, 1});
    SetPhotoPosition(ClampPosition(moved));
    Timer::Schedule(this, 0, [this] { UpdateTexture(); });
}

void CreateManager::Apply() {
    if (!HasPhoto() || !colorTexture || !grayTexture || colorTextureColors.empty()) return;
    const int width = colorTexture->Width(), height = colorTexture->Height();
    // Merging works on a copy, so a refused photo or a failed save leaves the colours behind the
    // preview as they were.
    std::vector<Color32> merged = colorTextureColors;
    MergeColors(merged, width);
    // All white or transparent: a picture with no tile to paint could never be finished.
    if (std::none_of(merged.begin(), merged.end(), board_rules::IsTilePixel)) {
        engine::Log::Info("Photo refused: no colour to paint in the frame");
        Toast::ShowMessage(_("This photo has no colours to paint"), 1.5f);
        return;
    }
    engine::Image colorPixels = FromBottomRows(merged, width, height);

    auto& prefs = CUtils::Prefs();
    // The number is stored after both files are written, so a failed attempt uses up no number and
    // the next one tries the same name.
    const int number = prefs.GetInt(kLastCreateKey, 0) + 1;
    const std::string name = CurrentLevelName() + "c" + std::to_string(number);

    // Files first: a picture that cannot be written is not listed, and the
    // editor keeps the photo for another try.
    const std::string colorPath = engine::DataFolder::FilePath("colorImage_" + name + ".png");
    const std::string grayPath = engine::DataFolder::FilePath("grayImage_" + name + ".png");
    engine::SaveResult saved = engine::SavePng(colorPath, colorPixels);
    if (saved.ok) {
        saved = engine::SavePng(grayPath, grayTexture->Pixels());
        // The two images belong together; without its grey partner the colour file would be left
        // over with no list entry.
        if (!saved.ok) engine::DataFolder::Remove(colorPath);
    }
    if (!saved.ok) {
        engine::Log::Error("Couldn't save picture " + name + ": " + saved.error);
        Toast::ShowMessage(_("Couldn't save picture"), 1.5f);
        return;
    }

    colorTextureColors = std::move(merged);
    colorTexture->SetImage(std::move(colorPixels));
    colorTexture->filter = engine::FilterMode::Point;

    prefs.SetInt(kLastCreateKey, number);
    // Saved ahead of the list entry: if the program stops in between, the number is already taken
    // and the next picture does not overwrite these files.
    prefs.Save();
    auto names = CUtils::BuildListFromString<std::string>(prefs.GetString(kCreateListKey), '|');
    names.push_back(name);
    prefs.SetString(kCreateListKey, CUtils::BuildStringFromCollection(names, '|'));
    prefs.Save();

    GameState::colorImage = engine::Sprite::Create(colorTexture);
    GameState::grayImage = graySprite;
    // The key the create and my-work cells open it under, wherever the map is later.
    GameState::libraryItemName = CurrentLevelName() + "_" + name;
    // One picture per press: the board is on its way.
    if (applyButton) applyButton->interactable = false;
    if (auto* flow = GameController::instance) {
        // A restart on this picture must not reopen the last grid cell.
        flow->currentLibraryItem = nullptr;
        flow->GotoMainScreen();
    }
}

// ---------------------------------------------------------------- drag surface

void PhotoDragArea::OnInitializePotentialDrag(engine::PointerEventData& e) { e.useDragThreshold = false; }

void PhotoDragArea::OnDrag(engine::PointerEventData& e) {
    if (!manager || !frame) return;
    auto* rt = frame->GetComponent<engine::RectTransform>();
    if (!rt) return;
    // A frame drawn 600 pixels wide has 3 pixels per unit, so a 30-pixel drag moves the photo 10
    // units. The zoom plays no part, because the position is in frame units. A frame without width
    // is skipped to avoid dividing by zero.
    const float pixelsPerUnit = rt->ScreenRect().w / CreateManager::frameSize;
    if (pixelsPerUnit <= 0) return;
    // Screen y grows downwards, frame y upwards.
    manager->MovePhoto({e.delta.x / pixelsPerUnit, -e.delta.y / pixelsPerUnit});
    manager->OnDrag(e);
}

void PhotoDragArea::OnScroll(engine::PointerEventData& e) {
    // One zoom step per scroll event, however large its delta; sideways scrolling is ignored.
    if (manager && e.scrollDelta.y != 0) manager->Zoom(e.scrollDelta.y > 0);
}
