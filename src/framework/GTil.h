// Report-id fetch: at start the screen fade asks a configured address for a
// small JSON document and keeps its "reportId" under "ri". No address set,
// no request.
#pragma once
#include "engine/core/Component.h"

class GTil {
public:
    static constexpr const char* kSettingKey = "report_id_url";
    static void Init(engine::Component* owner);
};

// The screen-fade component: fades the screen in when the scene starts.
class ScreenFade : public engine::Component {
public:
    float fadeTime = 0.4f;
    void Start() override;
    void Update() override;
};
