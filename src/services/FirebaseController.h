// The first analytics service's entry point. Until a real service is wired
// in, events go to analytics_events.jsonl in the data folder.
#pragma once
#include <string>

#include "framework/Singleton.h"

class FirebaseController : public Singleton<FirebaseController> {
public:
    FirebaseController() { wantsUpdate = false; }

    // Reports an event without parameters; nothing without a live instance
    // (the accessor logs that). A failed report is logged and ignored.
    static void LogEvent(const std::string& nameEvent);
};
