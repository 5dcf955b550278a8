// Keeps its object alive across scene loads.
#pragma once
#include "engine/core/GameObject.h"

namespace Core::Main {
class DontDestroy : public engine::Component {
public:
    DontDestroy() { wantsUpdate = false; }
    void Awake() override { engine::DontDestroyOnLoad(gameObject()); }
};
}  // namespace Core::Main
