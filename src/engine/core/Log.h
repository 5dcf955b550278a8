// Log: one line per message, to stderr and to any installed sinks.
// Tests install a sink to read what was logged. Not a formatting library:
// callers build their text with std::format or string concatenation.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Below this level nothing reaches stderr (sinks still get everything).
    static void SetConsoleLevel(LogLevel level);
};

// Collects every line logged while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& Text() const { return text_; }
    bool Contains(std::string_view part) const { return text_.find(part) != std::string::npos; }
    void Clear() { text_.clear(); }

private:
    int id_;
    std::string text_;
};

}  // namespace engine
