/*
 * Turns each log call into one entry, adds it to the totals and hands it to the registered sinks
 * in the order they were added. The shorthand calls only pick the level, so all counting and
 * keeping of problem texts happens in Write. The sinks further down then filter, print or search
 * the entries they were given.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Object.h"

namespace eng {
namespace {
struct LogState {
    // Pointers are not owned: a sink must be removed before it dies, as LogCapture does in its
    // destructor.
    std::vector<LogSink*> sinks;
    int counts[3] = {0, 0, 0};
    std::vector<std::string> problems;
};
LogState& State() {
    static LogState* s = new LogState;  // outlives every static that may log at exit
    return *s;
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text, const Object* context) {
    auto& s = State();
    LogEntry e{level, std::string(text), context ? context->DebugName() : std::string()};
    s.counts[int(level)]++;
    // Keeps the first 50 texts, without their context; later problems still raise the counts.
    if (level != LogLevel::Info && s.problems.size() < 50) s.problems.push_back(e.text);
    auto sinks = s.sinks;  // a sink may remove itself while writing
    for (auto* k : sinks) k->Write(e);
}
void Info(std::string_view t, const Object* c) {
    Write(LogLevel::Info, t, c);
}
void Warning(std::string_view t, const Object* c) {
    Write(LogLevel::Warning, t, c);
}
void Error(std::string_view t, const Object* c) {
    Write(LogLevel::Error, t, c);
}
void AddSink(LogSink* k) {
    State().sinks.push_back(k);
}
void RemoveSink(LogSink* k) {
    auto& v = State().sinks;
    // Takes out every registration of this sink; one that was never added changes nothing.
    v.erase(std::remove(v.begin(), v.end(), k), v.end());
}
int Count(LogLevel l) {
    return State().counts[int(l)];
}
const std::vector<std::string>& FirstProblems() {
    return State().problems;
}
void ResetCounts() {
    auto& s = State();
    s.counts[0] = s.counts[1] = s.counts[2] = 0;
    s.problems.clear();
}
// Matches lower-case names exactly and needs a non-null `ok`; "Error" gives Info with `ok` false.
LogLevel ParseLevel(std::string_view n, bool* ok) {
    *ok = true;
    if (n == "info") return LogLevel::Info;
    if (n == "warning") return LogLevel::Warning;
    if (n == "error") return LogLevel::Error;
    *ok = false;
    return LogLevel::Info;
}
}  // namespace Log

void ConsoleLogSink::Write(const LogEntry& e) {
    // Relies on the enum's order: with a minimum of Warning (1), Info (0) is dropped.
    if (e.level < min_) return;
    static const char* names[] = {"info", "warning", "error"};
    if (e.context.empty())
        std::fprintf(stderr, "[%s] %s\n", names[int(e.level)], e.text.c_str());
    else
        std::fprintf(stderr, "[%s] %s (%s)\n", names[int(e.level)], e.text.c_str(), e.context.c_str());
}

int LogCapture::Count(LogLevel l) const {
    return int(std::count_if(entries.begin(), entries.end(), [&](auto& e) { return e.level == l; }));
}
// Compares the whole text, not a part of it.
int LogCapture::Count(LogLevel l, std::string_view text) const {
    return int(std::count_if(entries.begin(), entries.end(),
                             [&](auto& e) { return e.level == l && e.text == text; }));
}
bool LogCapture::Has(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(), [&](auto& e) { return e.text == text; });
}
std::vector<std::string> LogCapture::Texts(LogLevel l) const {
    std::vector<std::string> r;
    for (auto& e : entries)
        if (e.level == l) r.push_back(e.text);
    return r;
}

std::string LogCapture::Problems() const {
    std::string all;
    for (auto& e : entries)
        if (e.level != LogLevel::Info) all += e.text + "\n";
    return all;
}

}  // namespace eng
