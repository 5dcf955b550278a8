/*
 * Takes the tile counts from the board in Start, then counts further painted tiles itself in
 * ChangeValueSlider. valueSlider moves at once, while the drawn bar follows through ShowValue,
 * usually in LateUpdate; barPending_ marks that it lags behind.
 */
#include "board/NumberButton.h"

#include <string>

#include "board/BottomButtons.h"
#include "board/Board.h"
#include "board/DataTiles.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "feedback/AnimationController.h"
#include "feedback/Sound.h"

// Pure red weighs 0.299 and counts as dark; pure green weighs 0.587 and does not.
bool NumberButton::IsDark(engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b < 0.5f; }

void NumberButton::Start() {
    if (numberText) numberText->text = std::to_string(number);
    // A finished number hides its page without animation and needs no bar.
    if (isComplete) {
        CompletePainting(false);
        return;
    }
    Board* board = Board::Instance();
    const DataTiles* data = board ? board->GetDataTiles(number) : nullptr;
    if (!data || !progressSlider) return;
    // A full bar is the number's whole tile count: 30 painted and 70 unpainted give a maximum of
    // 100, starting at 30.
    progressSlider->maxValue = static_cast<float>(data->Painted + data->NotPainted);
    valueSlider = data->Painted;
    progressSlider->SetValue(static_cast<float>(data->Painted));
}

void NumberButton::OnEnable() {
    transform().SetLocalRotation(0);
    // Draws a count that was still waiting when the button was switched off.
    if (barPending_) ShowValue();
}

void NumberButton::SetColor(engine::Color c, engine::GameObject* grid) {
    myGrid = grid;
    color = c;
    if (image) image->color = c;
    if (numberText) numberText->color = IsDark(c) ? engine::Color::White() : engine::Color::Black();
}

void NumberButton::OnClick() {
    if (bottomButtons) bottomButtons->SetSelectionPosition(number - 1);
    if (Board* board = Board::Instance()) board->Highlight(number);
    Sound::PlayButton(Sound::Button::Default);
}

void NumberButton::ChangeValueSlider() {
    ++valueSlider;
    if (!progressSlider) return;
    if (static_cast<float>(valueSlider) >= progressSlider->maxValue)
        ShowValue();
    else
        barPending_ = true;
}

void NumberButton::ShowValue() {
    barPending_ = false;
    if (progressSlider) progressSlider->SetValue(static_cast<float>(valueSlider));
}

void NumberButton::LateUpdate() {
    if (barPending_) ShowValue();
}

// Acts on the whole page, not just the button; without an animation controller the page is hidden
// at once.
void NumberButton::CompletePainting(bool needAnimation) {
    if (!myGrid) return;
    if (needAnimation && AnimationController::HasInstance())
        AnimationController::Instance()->ShowAnimGridDelete(myGrid);
    else
        myGrid->SetActive(false);
}
