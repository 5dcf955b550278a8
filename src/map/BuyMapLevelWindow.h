// BuyMapLevelWindow: the locked-level dialog (tells which level to finish
// and how many of its pictures are left). Its window comes with the level
// windows work; until then the text is shown as a toast.
#pragma once
#include <string>

#include "framework/Singleton.h"

class BuyMapLevelWindow : public Singleton<BuyMapLevelWindow> {
public:
    BuyMapLevelWindow() { wantsUpdate = false; }

    static constexpr const char* DESCRIPTION_1 = "To unlock";
    static constexpr const char* DESCRIPTION_2 = "level you should finish all pictures form";
    static constexpr const char* DESCRIPTION_3 = "level";

    // The text of the last opening.
    std::string descriptionText;

    void OpenWindow(const std::string& nameTryOpenLevel, const std::string& nameCurrentLevel, int countLeft);
};
