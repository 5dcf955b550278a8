#include "services/SecondAnalytics.h"

void SecondAnalytics::ReportEvent(const std::string&) {}
