#pragma once
// The JSON report a run writes at exit (--report): frame times, memory, logs, and one entry per scene load.
// Game code adds per-scene values (tiles, deaths...) and says how a scene ended. The JSON document lives in
// RunReport.cpp: values come in as ReportValue, and what is read back is JSON text.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// One value of the report: null, a flag, a whole number, a number, a text or a list of texts.
struct ReportValue {
    std::variant<std::nullptr_t, bool, int64_t, double, std::string, std::vector<std::string>> value;

    ReportValue() : value(nullptr) {}
    ReportValue(bool b) : value(b) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) ReportValue(T n) : value(int64_t(n)) {}
    template <class T>
    requires std::is_floating_point_v<T> ReportValue(T x) : value(double(x)) {}
    ReportValue(const char* s) : value(std::string(s)) {}
    ReportValue(std::string s) : value(std::move(s)) {}
    ReportValue(std::vector<std::string> list) : value(std::move(list)) {}
};

// An object of the report: named values ({"run": 1, "finalTime": "..."}); keys come out sorted.
using ReportRecord = std::vector<std::pair<std::string, ReportValue>>;

class RunReport {
public:
    static RunReport& Get();
    RunReport();
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // A scene was loaded in single mode: starts a new entry.
    void BeginScene(int index, const std::string& name);
    // Sets a value on the current scene's entry.
    void SetSceneValue(const std::string& key, ReportValue value);
    // Adds to a count of the current scene's entry; the first time a count appears, its "firstAt" notes the
    // seconds since the entry began (unscaled time).
    void AddSceneCount(const std::string& key, int delta = 1);
    // Adds one to `name` in the entry's object `group` ("sounds": {"DarkHall_Player_Footsteps": 12}).
    void AddSceneTally(const std::string& group, const std::string& name);
    // Unscaled seconds since the current scene's entry began.
    double SceneSeconds() const;
    // How the current scene ended (exitDoor, death, restart, menu, computer, quit, runEnd); first one wins.
    void SetEndedBy(const std::string& how);
    // Sets a value at the top of the report.
    void SetTop(const std::string& key, ReportValue value);
    // Appends `record` to the list `key` at the top of the report (made on first use).
    void AppendTop(const std::string& key, const ReportRecord& record);
    // A whole play-through ended (runs of several in one process): appends `run` to the report's "runs" with
    // the scene entries so far and the memory now.
    void EndRun(const ReportRecord& run);
    // The wall time of one frame's work, counted for the whole run and for the current scene entry.
    void RecordFrame(double wallMs);
    // One more frame in the current scene entry.
    void CountFrame();
    size_t SceneCount() const;

    // A value of the current scene entry, or of entry `entry` (in load order), as compact JSON text ("12",
    // "\"death\"", "{\"Door\":2}"); "null" when it has none.
    std::string SceneValue(const std::string& key) const;
    std::string EntryValue(size_t entry, const std::string& key) const;

    // Builds the final report as JSON text. `exit` is frames | seconds | quit | ending | signal | loadError.
    std::string Build(long frames, double simulatedSeconds, double wallSeconds, uint64_t seed,
                      const std::string& exit) const;
    // Writes a built report. False, with the reason in `error` when given, when the file could not be written
    // whole.
    bool Write(const std::string& path, const std::string& report, std::string* error = nullptr) const;
    void Reset();
    static double PeakRssMb();
    static double CurrentRssMb();
    // Bytes the allocator has handed out and not got back, in MB (0 where unknown).
    static double HeapMb();

private:
    struct Document;
    std::unique_ptr<Document> doc_;
};

}  // namespace eng
