// ExampleClass: colours every vertex of the mesh on its object with `color`
// before its first frame.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ExampleClass : public engine::Component {
public:
    ExampleClass() { wantsUpdate = false; }
    engine::Color color = engine::Color::White();
    void Start() override;
};
