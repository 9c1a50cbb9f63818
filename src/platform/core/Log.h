#pragma once
// Info, warning and error messages with an optional context object. Sinks receive every message; the console
// sink is installed by the application, tests install a `LogCapture`.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Object;

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string text;
    std::string context;  // the context object's name, if any
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& e) = 0;
};

namespace Log {
void Info(std::string_view text, const Object* context = nullptr);
void Warning(std::string_view text, const Object* context = nullptr);
void Error(std::string_view text, const Object* context = nullptr);
void Write(LogLevel level, std::string_view text, const Object* context = nullptr);
void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);
// Running totals since start-up, and the first warnings and errors, for the run report.
int Count(LogLevel level);
const std::vector<std::string>& FirstProblems();
void ResetCounts();
LogLevel ParseLevel(std::string_view name, bool* ok);
}  // namespace Log

// Prints messages at or above a level to stderr.
class ConsoleLogSink : public LogSink {
public:
    explicit ConsoleLogSink(LogLevel min = LogLevel::Info) : min_(min) {}
    void Write(const LogEntry& e) override;
    void SetMinimum(LogLevel l) { min_ = l; }

private:
    LogLevel min_;
};

// Records every message while it lives; tests read `entries` or ask for texts.
class LogCapture : public LogSink {
public:
    LogCapture() { Log::AddSink(this); }
    ~LogCapture() override { Log::RemoveSink(this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    void Write(const LogEntry& e) override { entries.push_back(e); }
    int Count(LogLevel l) const;
    int Count(LogLevel l, std::string_view text) const;
    bool Has(std::string_view text) const;
    std::vector<std::string> Texts(LogLevel l) const;
    // Every warning and error, one a line (for test failure messages).
    std::string Problems() const;
    void Clear() { entries.clear(); }
    std::vector<LogEntry> entries;
};

}  // namespace eng
