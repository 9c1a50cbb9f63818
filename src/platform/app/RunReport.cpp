/*
 * Collects a run's figures in a JSON document and turns them into the final report. BeginScene
 * opens an entry, and the per-scene setters write to the last one, doing nothing before the first.
 * Build works on copies, so it can be called mid-run without changing what is collected; Write
 * then stores the text it returned.
 */
#include "platform/app/RunReport.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/app/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Time.h"
#include "platform/core/WriteFile.h"

namespace eng {

// scenes and sceneFrames are parallel lists: BeginScene pushes to both, and Build pairs them by
// index.
struct RunReport::Document {
    nlohmann::json scenes = nlohmann::json::array();
    nlohmann::json top = nlohmann::json::object();
    std::vector<float> frameMs;
    // Per scene entry (same order as scenes): its frame times and the resident memory when it began.
    struct SceneFrames {
        std::vector<float> ms;
        double rssMbAtStart = 0;
        double startSeconds = 0;  // unscaled time when the entry began
    };
    std::vector<SceneFrames> sceneFrames;
};

namespace {
nlohmann::json ToJson(const ReportValue& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v.value);
}
// A key that occurs twice in the record keeps its last value.
nlohmann::json ToJson(const ReportRecord& record) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& [key, value] : record) o[key] = ToJson(value);
    return o;
}
}  // namespace

RunReport& RunReport::Get() {
    return ProcessState::Part<RunReport>();
}

// Constructor and destructor live here because unique_ptr needs the complete Document, which the
// header only declares.
RunReport::RunReport() : doc_(std::make_unique<Document>()) {}
RunReport::~RunReport() = default;

void RunReport::BeginScene(int index, const std::string& name) {
    auto& scenes = doc_->scenes;
    // An entry still open when the next begins counts as a restart; a reason set earlier by
    // SetEndedBy is kept.
    if (!scenes.empty() && scenes.back()["endedBy"].is_null()) scenes.back()["endedBy"] = "restart";
    nlohmann::json e = {{"index", index}, {"name", name}, {"frames", 0}, {"endedBy", nullptr}};
    scenes.push_back(e);
    // The memory read here also serves as the previous entry's end value in Build.
    doc_->sceneFrames.push_back({{}, CurrentRssMb(), Time().unscaledTime});
}

void RunReport::SetSceneValue(const std::string& key, ReportValue value) {
    if (!doc_->scenes.empty()) doc_->scenes.back()[key] = ToJson(value);
}
void RunReport::AddSceneCount(const std::string& key, int delta) {
    if (doc_->scenes.empty()) return;
    auto& e = doc_->scenes.back();
    // Must run before the count is written, or the key would already exist. A first call with
    // delta 2 at 3.5 s stores firstAt 3.5 and count 2; later calls change only the count.
    if (!e.contains(key)) e["firstAt"][key] = SceneSeconds();
    // A value that is not a whole number is replaced, counting from 0.
    e[key] = (e.contains(key) && e[key].is_number_integer() ? e[key].get<int>() : 0) + delta;
}
void RunReport::AddSceneTally(const std::string& group, const std::string& name) {
    if (doc_->scenes.empty()) return;
    auto& g = doc_->scenes.back()[group];
    g[name] = (g.contains(name) && g[name].is_number_integer() ? g[name].get<int>() : 0) + 1;
}
double RunReport::SceneSeconds() const {
    const auto& frames = doc_->sceneFrames;
    return frames.empty() ? 0.0 : Time().unscaledTime - frames.back().startSeconds;
}
std::string RunReport::SceneValue(const std::string& key) const {
    return doc_->scenes.empty() ? "null" : EntryValue(doc_->scenes.size() - 1, key);
}
std::string RunReport::EntryValue(size_t entry, const std::string& key) const {
    const auto& scenes = doc_->scenes;
    // The contains test is required: operator[] on a const JSON object must not be given a missing
    // key.
    if (entry >= scenes.size() || !scenes[entry].contains(key)) return "null";
    return scenes[entry][key].dump();
}
size_t RunReport::SceneCount() const {
    return doc_->scenes.size();
}
void RunReport::SetEndedBy(const std::string& how) {
    auto& scenes = doc_->scenes;
    if (!scenes.empty() && scenes.back()["endedBy"].is_null()) scenes.back()["endedBy"] = how;
}
void RunReport::SetTop(const std::string& key, ReportValue value) {
    doc_->top[key] = ToJson(value);
}
void RunReport::AppendTop(const std::string& key, const ReportRecord& record) {
    auto& list = doc_->top[key];
    // A new key starts as null and becomes a list here; any other value under that key is
    // discarded.
    if (!list.is_array()) list = nlohmann::json::array();
    list.push_back(ToJson(record));
}
void RunReport::RecordFrame(double ms) {
    doc_->frameMs.push_back(float(ms));
    if (!doc_->sceneFrames.empty()) doc_->sceneFrames.back().ms.push_back(float(ms));
}
// Separate from RecordFrame: "frames" counts these calls, while the timing figures use the
// recorded times.
void RunReport::CountFrame() {
    auto& scenes = doc_->scenes;
    if (!scenes.empty()) scenes.back()["frames"] = scenes.back()["frames"].get<int>() + 1;
}

namespace {
// Median, 99th percentile and maximum of frame times (nearest rank); zeros when there are none.
nlohmann::json FrameStats(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    auto pct = [&](double p) -> double {
        if (v.empty()) return 0.0;
        // Rounds p * (n - 1) to the nearest index. Four values give a median index of int(1.5 +
        // 0.5) = 2, the upper middle one; 101 values give a p99 index of 99, the second largest.
        size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
        return v[i];
    };
    return {{"median", pct(0.5)}, {"p99", pct(0.99)}, {"max", v.empty() ? 0.0 : double(v.back())}};
}
}  // namespace

double RunReport::PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux reports ru_maxrss in kilobytes.
    return double(u.ru_maxrss) / 1024.0;
}

double RunReport::CurrentRssMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field is the resident page count. A file that can't be opened or parsed gives
        // 0; 25600 pages give 100 MB.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

double RunReport::HeapMb() {
#if defined(__GLIBC__)
    struct mallinfo2 m = mallinfo2();
    // Large blocks that malloc maps directly are counted in hblkhd, not in uordblks, so both are
    // added.
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

void RunReport::EndRun(const ReportRecord& record) {
    auto& top = doc_->top;
    if (!top.contains("runs")) top["runs"] = nlohmann::json::array();
    nlohmann::json run = ToJson(record);
    // A running total: runs of 3 and then 2 scene loads record 3 and 5, unless Reset comes
    // between.
    run["sceneEntries"] = doc_->scenes.size();
    run["rssMb"] = CurrentRssMb();
    run["heapMb"] = HeapMb();
    top["runs"].push_back(std::move(run));
}

std::string RunReport::Build(long frames, double sim, double wall, uint64_t seed,
                             const std::string& exit) const {
    const auto& sceneFrames = doc_->sceneFrames;
    // Starts from the top values, so the keys set below replace any of the same name given through
    // SetTop.
    nlohmann::json r = doc_->top;
    r["frames"] = frames;
    r["simulatedSeconds"] = sim;
    r["wallSeconds"] = wall;
    r["frameMs"] = FrameStats(doc_->frameMs);
    r["peakRssMb"] = PeakRssMb();
    r["seed"] = seed;
    nlohmann::json scenes = doc_->scenes;
    // Closes the last entry in the copy only; the collected one stays open.
    if (!scenes.empty() && scenes.back()["endedBy"].is_null())
        scenes.back()["endedBy"] = exit == "quit" ? "quit" : "runEnd";
    // Memory at each entry's end is read when the next one began (or now, for the last).
    for (size_t i = 0; i < scenes.size() && i < sceneFrames.size(); ++i) {
        scenes[i]["frameMs"] = FrameStats(sceneFrames[i].ms);
        // If entry 0 began at 80 MB and entry 1 at 95, entry 0 reports 80 and 95.
        const double atEnd = i + 1 < sceneFrames.size() ? sceneFrames[i + 1].rssMbAtStart : CurrentRssMb();
        scenes[i]["rssMb"] = {{"atStart", sceneFrames[i].rssMbAtStart}, {"atEnd", atEnd}};
    }
    r["scenes"] = scenes;
    r["logs"] = {{"info", Log::Count(LogLevel::Info)},
                 {"warning", Log::Count(LogLevel::Warning)},
                 {"error", Log::Count(LogLevel::Error)}};
    r["messages"] = Log::FirstProblems();
    // Keeps the key present, as null, when no one set it.
    if (!r.contains("finalTime")) r["finalTime"] = nullptr;
    r["exit"] = exit;
    return r.dump(2);
}

// Expects JSON text from Build: the browser branch parses it to squeeze the indented report onto
// one line.
bool RunReport::Write(const std::string& path, const std::string& report, std::string* error) const {
    // In the browser the file lives in the page's memory: the console line (one line) is how a test reads it.
    if (FramesDrivenByBrowser())
        std::printf("GAME_REPORT %s\n", nlohmann::json::parse(report).dump().c_str());
    std::string why;
    if (WriteWholeFile(path, report + "\n", why)) return true;
    if (error) *error = why;
    return false;
}

// Replaces the contents in place, emptying both scene lists together so their indices still match.
void RunReport::Reset() {
    *doc_ = Document();
}

}  // namespace eng
