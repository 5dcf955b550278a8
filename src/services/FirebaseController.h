// The first analytics service's entry point (the service itself comes with
// the services work).
#pragma once
#include <string>

#include "framework/Singleton.h"

class FirebaseController : public Singleton<FirebaseController> {
public:
    FirebaseController() { wantsUpdate = false; }

    // Reports an event without parameters; nothing without a live instance.
    static void LogEvent(const std::string& nameEvent);
};
