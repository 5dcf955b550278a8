#include "services/FirebaseController.h"

void FirebaseController::LogEvent(const std::string&) {
    if (!Instance()) return;
}
