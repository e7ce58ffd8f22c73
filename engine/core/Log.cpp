/*
 * Sends log entries to standard error and to registered callbacks through one process-wide state
 * guarded by a mutex. The level functions funnel into a single write, which checks the global
 * switch, prints, then calls the sinks in id order. The capture class uses the same registry: it
 * mutes standard error and listens while it lives, then undoes both.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool toStderr = true;
    int nextId = 1;
    std::map<int, Log::Sink> sinks;
};

LogState& State() {
    static LogState s;
    return s;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

void Log::Message(std::string_view text) { Write(LogLevel::Message, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.enabled) return;
    const LogEntry entry{level, std::string(text)};
    if (s.toStderr) std::fprintf(stderr, "%s%s\n", Prefix(level), entry.text.c_str());
    // The sinks run while the mutex is held, so a sink must not call back into Log: the mutex is
    // not recursive.
    for (auto& [id, sink] : s.sinks) sink(entry);
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().enabled = enabled;
}

bool Log::Enabled() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().enabled;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    const int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().sinks.erase(id);
}

void Log::SetStderr(bool on) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().toStderr = on;
}

LogCapture::LogCapture() {
    {
        // This lock must end with the block, because AddSink takes the same mutex.
        std::lock_guard<std::mutex> lock(State().mutex);
        quietBefore_ = !State().toStderr;
        State().toStderr = false;
    }
    // The sink keeps this, so the destructor has to remove it before entries_ goes away.
    id_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
    Log::SetStderr(!quietBefore_);
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts entries, not occurrences; an empty text matches each entry.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
