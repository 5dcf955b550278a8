/*
 * Sends each message to stderr, if its level is high enough, and then to the installed sinks. One
 * mutex guards the sink map, the id counter and the console level.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::map<int, Log::Sink>& Sinks() {
    static std::map<int, Log::Sink> s;
    return s;
}
int g_nextId = 1;
LogLevel g_consoleLevel = LogLevel::Info;
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "[debug] ";
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(Mutex());
        if (level >= g_consoleLevel) {
            // The explicit length is needed because a string_view need not end in a null
            // character.
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        }
        // Copied so sinks run after the lock is released; a sink that logs or removes itself would
        // otherwise lock the same non-recursive mutex again.
        sinks = Sinks();
    }
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(Mutex());
    int id = g_nextId++;
    Sinks()[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(Mutex());
    Sinks().erase(id);
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(Mutex());
    g_consoleLevel = level;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor has to remove it.
    id_ = Log::AddSink([this](LogLevel, std::string_view t) {
        text_.append(t);
        text_.push_back('\n');
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

}  // namespace engine
