#include "platform/app/RunReport.h"

#include <cstdio>

#include "platform/app/FrameLoop.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/WriteFile.h"

namespace eng {

RunReport& RunReport::Get() {
    static RunReport r;
    return r;
}

void RunReport::BeginScene(int index, const std::string& name) {
    if (!scenes_.empty() && scenes_.back()["endedBy"].is_null()) scenes_.back()["endedBy"] = "restart";
    nlohmann::json e = {{"index", index}, {"name", name}, {"frames", 0}, {"endedBy", nullptr}};
    scenes_.push_back(e);
    sceneFrames_.push_back({{}, CurrentRssMb(), Time::unscaledTime});
}

void RunReport::SetSceneValue(const std::string& key, nlohmann::json value) {
    if (!scenes_.empty()) scenes_.back()[key] = std::move(value);
}
void RunReport::AddSceneCount(const std::string& key, int delta) {
    if (scenes_.empty()) return;
    auto& e = scenes_.back();
    if (!e.contains(key)) e["firstAt"][key] = SceneSeconds();
    e[key] = (e.contains(key) && e[key].is_number_integer() ? e[key].get<int>() : 0) + delta;
}
void RunReport::AddSceneTally(const std::string& group, const std::string& name) {
    if (scenes_.empty()) return;
    auto& g = scenes_.back()[group];
    g[name] = (g.contains(name) && g[name].is_number_integer() ? g[name].get<int>() : 0) + 1;
}
double RunReport::SceneSeconds() const {
    return sceneFrames_.empty() ? 0.0 : Time::unscaledTime - sceneFrames_.back().startSeconds;
}
nlohmann::json RunReport::SceneValue(const std::string& key) const {
    if (scenes_.empty() || !scenes_.back().contains(key)) return nullptr;
    return scenes_.back()[key];
}
void RunReport::SetEndedBy(const std::string& how) {
    if (!scenes_.empty() && scenes_.back()["endedBy"].is_null()) scenes_.back()["endedBy"] = how;
}
void RunReport::RecordFrame(double ms) {
    frameMs_.push_back(float(ms));
    if (!sceneFrames_.empty()) sceneFrames_.back().ms.push_back(float(ms));
}

namespace {
// Median, 99th percentile and maximum of frame times (nearest rank); zeros when there are none.
nlohmann::json FrameStats(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    auto pct = [&](double p) -> double {
        if (v.empty()) return 0.0;
        size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
        return v[i];
    };
    return {{"median", pct(0.5)}, {"p99", pct(0.99)}, {"max", v.empty() ? 0.0 : double(v.back())}};
}
}  // namespace

double RunReport::PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

double RunReport::CurrentRssMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

double RunReport::HeapMb() {
#if defined(__GLIBC__)
    struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

void RunReport::EndRun(nlohmann::json run) {
    if (!top_.contains("runs")) top_["runs"] = nlohmann::json::array();
    run["sceneEntries"] = scenes_.size();
    run["rssMb"] = CurrentRssMb();
    run["heapMb"] = HeapMb();
    top_["runs"].push_back(std::move(run));
}

nlohmann::json RunReport::Build(long frames, double sim, double wall, uint64_t seed, const std::string& exit) const {
    nlohmann::json r = top_;
    r["frames"] = frames;
    r["simulatedSeconds"] = sim;
    r["wallSeconds"] = wall;
    r["frameMs"] = FrameStats(frameMs_);
    r["peakRssMb"] = PeakRssMb();
    r["seed"] = seed;
    nlohmann::json scenes = scenes_;
    if (!scenes.empty() && scenes.back()["endedBy"].is_null()) scenes.back()["endedBy"] = exit == "quit" ? "quit" : "runEnd";
    // Memory at each entry's end is read when the next one began (or now, for the last).
    for (size_t i = 0; i < scenes.size() && i < sceneFrames_.size(); ++i) {
        scenes[i]["frameMs"] = FrameStats(sceneFrames_[i].ms);
        const double atEnd = i + 1 < sceneFrames_.size() ? sceneFrames_[i + 1].rssMbAtStart : CurrentRssMb();
        scenes[i]["rssMb"] = {{"atStart", sceneFrames_[i].rssMbAtStart}, {"atEnd", atEnd}};
    }
    r["scenes"] = scenes;
    r["logs"] = {{"info", Log::Count(LogLevel::Info)},
                 {"warning", Log::Count(LogLevel::Warning)},
                 {"error", Log::Count(LogLevel::Error)}};
    r["messages"] = Log::FirstProblems();
    if (!r.contains("finalTime")) r["finalTime"] = nullptr;
    r["exit"] = exit;
    return r;
}

bool RunReport::Write(const std::string& path, const nlohmann::json& report, std::string* error) const {
    // In the browser the file lives in the page's memory: the console line is how a test reads it.
    if (FramesDrivenByBrowser()) std::printf("GAME_REPORT %s\n", report.dump().c_str());
    std::string why;
    if (WriteWholeFile(path, report.dump(2) + "\n", why)) return true;
    if (error) *error = why;
    return false;
}

void RunReport::Reset() {
    scenes_ = nlohmann::json::array();
    top_ = nlohmann::json::object();
    frameMs_.clear();
    sceneFrames_.clear();
}

}  // namespace eng
