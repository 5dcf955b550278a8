// DebugController: the on-screen log console for testers. Only when
// isNeedLog is on (the setting debug_log) do log calls add a line to the
// console and show it; error lines are red. A tap on the console hides it
// until the next line. The text grows for the whole run.
#pragma once
#include <string>

#include "framework/Singleton.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class DebugController : public Singleton<DebugController> {
public:
    DebugController() { wantsUpdate = false; }

    // The console shows the newest lines; message keeps them all.
    static constexpr int kShownLines = 40;

    // Scene values
    bool isNeedLog = false;
    engine::Button* viewDebug = nullptr;  // its object is the console view
    engine::Text* debugText = nullptr;
    std::string message;

    static void LogText(const std::string& mes);
    static void LogErrorText(const std::string& mes);

    void AfterAwake() override;
    void OnDestroy() override;

private:
    void Append(const std::string& line);
    int sink_ = -1;
};
