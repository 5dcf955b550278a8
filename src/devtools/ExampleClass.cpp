/*
 * Works once, in Start, and leaves an object without a renderer or a mesh as it is.
 */
#include "devtools/ExampleClass.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

void ExampleClass::Start() {
    auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->mesh) return;
    renderer->mesh->SetAllColors(engine::Color32::From(color));
}
