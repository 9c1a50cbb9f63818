#pragma once
// The JSON report a run writes at exit (--report): frame times, memory, logs, and one entry per scene load.
// Game code adds per-scene values (tiles, deaths...) and says how a scene ended.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class RunReport {
public:
    static RunReport& Get();

    // A scene was loaded in single mode: starts a new entry.
    void BeginScene(int index, const std::string& name);
    // Sets a value on the current scene's entry.
    void SetSceneValue(const std::string& key, nlohmann::json value);
    // Adds to a count of the current scene's entry; the first time a count appears, its "firstAt" notes the
    // seconds since the entry began (unscaled time).
    void AddSceneCount(const std::string& key, int delta = 1);
    // Adds one to `name` in the entry's object `group` ("sounds": {"DarkHall_Player_Footsteps": 12}).
    void AddSceneTally(const std::string& group, const std::string& name);
    // Unscaled seconds since the current scene's entry began.
    double SceneSeconds() const;
    nlohmann::json SceneValue(const std::string& key) const;
    // How the current scene ended (exitDoor, death, restart, menu, computer, quit, runEnd); first one wins.
    void SetEndedBy(const std::string& how);
    void SetTop(const std::string& key, nlohmann::json value) { top_[key] = std::move(value); }
    // A whole play-through ended (runs of several in one process): appends `run` to the report's "runs" with
    // the scene entries so far and the memory now.
    void EndRun(nlohmann::json run);
    // The wall time of one frame's work, counted for the whole run and for the current scene entry.
    void RecordFrame(double wallMs);
    void CountFrame() { if (!scenes_.empty()) scenes_.back()["frames"] = scenes_.back()["frames"].get<int>() + 1; }
    const nlohmann::json& Scenes() const { return scenes_; }
    size_t SceneCount() const { return scenes_.size(); }

    // Builds the final report. `exit` is frames | seconds | quit | ending | signal | loadError.
    nlohmann::json Build(long frames, double simulatedSeconds, double wallSeconds, uint64_t seed,
                         const std::string& exit) const;
    // False, with the reason in `error` when given, when the file could not be written whole.
    bool Write(const std::string& path, const nlohmann::json& report, std::string* error = nullptr) const;
    void Reset();
    static double PeakRssMb();
    static double CurrentRssMb();
    // Bytes the allocator has handed out and not got back, in MB (0 where unknown).
    static double HeapMb();

private:
    nlohmann::json scenes_ = nlohmann::json::array();
    nlohmann::json top_ = nlohmann::json::object();
    std::vector<float> frameMs_;
    // Per scene entry (same order as scenes_): its frame times and the resident memory when it began.
    struct SceneFrames {
        std::vector<float> ms;
        double rssMbAtStart = 0;
        double startSeconds = 0;  // unscaled time when the entry began
    };
    std::vector<SceneFrames> sceneFrames_;
};

}  // namespace eng
