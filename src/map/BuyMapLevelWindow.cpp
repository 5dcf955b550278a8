#include "map/BuyMapLevelWindow.h"

#include "framework/Toast.h"

void BuyMapLevelWindow::OpenWindow(const std::string& nameTryOpenLevel, const std::string& nameCurrentLevel,
                                   int countLeft) {
    descriptionText = std::string(DESCRIPTION_1) + " " + nameTryOpenLevel + " " + DESCRIPTION_2 + " " +
                      nameCurrentLevel + " " + DESCRIPTION_3 + " (" + std::to_string(countLeft) + " left)";
    Toast::ShowMessage(descriptionText, 3);
}
