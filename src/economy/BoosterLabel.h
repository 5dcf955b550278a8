// The stock label of a booster button: the count, or "+" drawn larger when
// the stock is empty (a tap then opens the booster window).
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace economy {

inline void ShowStock(engine::Text* label, int count, float plusScale) {
    if (!label) return;
    if (count <= 0) {
        label->text.assign(1, '+');  // assign("+") trips a false g++ 12 -Wrestrict
        label->transform().SetLocalScale(plusScale);
    } else {
        label->text = std::to_string(count);
        label->transform().SetLocalScale(1);
    }
}

}  // namespace economy
