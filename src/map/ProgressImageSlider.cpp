#include "map/ProgressImageSlider.h"

#include "board/Board.h"

namespace Tamsel {

void ProgressImageSlider::EnableSlider() {
    currentValue = 0;
    if (!Board::HasInstance()) return;
    for (const DataTiles& d : Board::Instance()->GetAllDataTiles()) currentValue += d.Painted;
}

void ProgressImageSlider::DisableSlider() {}

void ProgressImageSlider::ChangeValueSlider() { ++currentValue; }

}  // namespace Tamsel
