/*
 * Turns event reports into single JSON lines appended to files in the data folder. SendToBoth
 * passes a bare name to two services, while the AppendEventLine overloads build an object and
 * leave stamping, serialising and writing to AppendJsonLine. Each call opens and closes its file,
 * and failures come back as false plus optional text.
 */
#include "services/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "services/FirebaseController.h"
#include "services/SecondAnalytics.h"

namespace analytics {

void SendToBoth(const std::string& name) {
    SecondAnalytics::ReportEvent(name);
    FirebaseController::LogEvent(name);
}

bool AppendEventLine(const std::string& fileName, const std::string& name, std::string* error) {
    return AppendJsonLine(fileName, {{"event", name}}, error);
}

bool AppendEventLine(const std::string& fileName, const std::string& name, const nlohmann::json& params,
                     std::string* error) {
    // Parameters sit under their own key, so one called "time" or "frame" cannot clash with the
    // stamps.
    return AppendJsonLine(fileName, {{"event", name}, {"params", params}}, error);
}

bool AppendJsonLine(const std::string& fileName, nlohmann::json line, std::string* error) {
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The line was taken by value, so the caller's object stays unstamped. Existing "time" or
    // "frame" entries are overwritten.
    line["time"] = now;
    line["frame"] = engine::Time::frameCount;
    // With the replace handler, invalid UTF-8 becomes a replacement character instead of an
    // exception. Line breaks inside strings are escaped, so one record stays on one line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::string path = engine::DataFolder::FilePath(fileName);
    // One write() on an O_APPEND descriptor: a line is never interleaved or
    // split by another writer; a crash can at worst cut the last line.
    // O_NONBLOCK: a named pipe in the log's place must not block the game.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Checks the opened descriptor rather than the path, so the file tested is the one written to.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = path + ": not a regular file";
        return false;
    }
    const ssize_t written = ::write(fd, text.data(), text.size());
    // Saved before close, which may change errno.
    const int writeErrno = errno;
    ::close(fd);
    if (written != static_cast<ssize_t>(text.size())) {
        if (error) *error = path + ": " + (written < 0 ? std::strerror(writeErrno) : "short write");
        return false;
    }
    return true;
}

}  // namespace analytics
