/*
 * Sends a log line to stderr through a single spdlog logger, unless the echo is off, and then to
 * the registered captures. A capture enters a process-wide registry when constructed and leaves it
 * when destroyed, and Write walks that registry while holding its mutex. Each capture guards its
 * own lines with a second mutex, so Write locks in the order registry first, capture second.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace engine {

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
};

// Built on first use, so a log call made during static initialisation elsewhere still finds a
// constructed registry.
Registry& Captures() {
    static Registry registry;
    return registry;
}

std::atomic<bool> echoToStderr{true};

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto made = std::make_shared<spdlog::logger>("tobrin", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        made->set_pattern("[%H:%M:%S.%e] [%l] %v");
        made->set_level(spdlog::level::info);
        return made;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    // Reached only by a value outside the three enumerators.
    return spdlog::level::info;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::SetEchoToStderr(bool echo) { echoToStderr = echo; }

void Log::Write(LogLevel level, std::string_view text) {
    // The text is an argument to "{}" and not the format itself, so braces in a message are
    // printed as they are.
    if (echoToStderr) Logger().log(ToSpd(level), "{}", text);
    Registry& registry = Captures();
    std::lock_guard lock(registry.mutex);
    for (LogCapture* capture : registry.captures) capture->Record(level, text);
}

LogCapture::LogCapture() : state_(new State) {
    Registry& registry = Captures();
    std::lock_guard lock(registry.mutex);
    registry.captures.push_back(this);
}

LogCapture::~LogCapture() {
    {
        // Leaving the registry waits for a Write in progress, so no Record from it can still be
        // using state_ when it is deleted below.
        Registry& registry = Captures();
        std::lock_guard lock(registry.mutex);
        std::erase(registry.captures, this);
    }
    delete state_;
}

void LogCapture::Record(LogLevel level, std::string_view text) {
    std::lock_guard lock(state_->mutex);
    state_->lines.push_back(LogLine{level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

std::vector<std::string> LogCapture::ErrorLines() const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> errors;
    for (const LogLine& line : state_->lines) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    // An empty text matches as soon as one line is recorded.
    return std::any_of(state_->lines.begin(), state_->lines.end(),
                       [text](const LogLine& line) { return line.text.find(text) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace engine
