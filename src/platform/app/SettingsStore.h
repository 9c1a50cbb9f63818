#pragma once
// A small document of values kept between runs: one JSON object of numbers, flags and texts in one file.
//
//   SettingsStore s(PersistentStorage::Folder("Endless Halls"));   // or a test's temporary folder
//   s.Load();                                  // "<folder>settings.json"
//   float v = s.GetNumber("masterVolumeDb", 0);
//   s.Set("masterVolumeDb", -6.0);
//   s.Save();
//
// Reading never fails. A missing, empty, truncated or malformed file, or one that is not a JSON object, gives
// an empty document (every getter then returns its fallback) and one warning naming the file and what was
// wrong; a value of the wrong kind reads as the fallback, with a warning naming the file and the key, once
// per key. Writing is atomic: the whole document goes to "<file>.tmp", is flushed to the disk and renamed
// over the file, so a crash or a full disk mid-write leaves the last complete file in place; a leftover
// ".tmp" is ignored and overwritten by the next save. Every successful save calls PersistentStorage::Sync().
// A store without a folder keeps its values in memory only: Load and Save do nothing and say nothing.
#include <memory>
#include <set>
#include <string>

namespace eng {

class SettingsStore {
public:
    explicit SettingsStore(std::string folder = {}, std::string fileName = "settings.json");
    SettingsStore(const SettingsStore& other);
    SettingsStore& operator=(const SettingsStore& other);
    ~SettingsStore();

    // True when a whole file was read (false: defaults, and a warning unless the store has no folder).
    bool Load();
    // True when the file was written; false with a warning naming the file otherwise.
    bool Save();
    bool HasFile() const { return !folder_.empty(); }
    // The file's full path; empty without a folder.
    std::string Path() const;

    bool Has(const std::string& key) const;
    double GetNumber(const std::string& key, double fallback) const;
    bool GetBool(const std::string& key, bool fallback) const;
    std::string GetString(const std::string& key, const std::string& fallback) const;
    void Set(const std::string& key, double value);
    void Set(const std::string& key, int value);
    void Set(const std::string& key, bool value);
    void Set(const std::string& key, const std::string& value);
    void Set(const std::string& key, const char* value) { Set(key, std::string(value)); }
    void Remove(const std::string& key);

private:
    // The value at `key` when `fits` it, else `fallback` (with the warning when it is there but does not
    // fit).
    template <class T, class Fits>
    T Read(const std::string& key, T fallback, Fits fits, const char* expected) const;
    void WrongKind(const std::string& key, const char* expected) const;
    std::string folder_, fileName_;
    struct Document;  // the JSON object, kept in the source file
    std::unique_ptr<Document> doc_;
    mutable std::set<std::string> warned_;
};

}  // namespace eng
