/*
 * Keeps one JSON object in memory and moves it to and from a file. Load replaces the whole object,
 * the getters look values up through the shared Read template, and the Set overloads and Remove
 * change memory only, so nothing lasts until Save writes the document out. Save fills a temporary
 * file first and then renames it, which keeps the old file complete until the new one is ready.
 * The getters share a set of keys already warned about, which Load empties.
 */
#include "platform/app/SettingsStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/app/PersistentStorage.h"
#include "platform/core/Log.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace eng {

namespace {
// Makes text the entire content of path. Binary mode keeps the bytes as given on platforms that
// would translate line ends.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    // A full disk may show only when the buffered bytes are pushed out, so the flush counts as
    // part of the write.
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
#if !defined(_WIN32)
    // On the disk before the rename makes it the file: else a crash could leave a renamed, empty file.
    if (ok) ok = fsync(fileno(f)) == 0;
#endif
    // Read before fclose, which may overwrite errno.
    if (!ok) error = std::strerror(errno);
    // fclose stands first in the condition so that the handle is released after a failed write
    // too; its own error is reported only when nothing failed earlier.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    return ok;
}
}  // namespace

struct SettingsStore::Document {
    nlohmann::json json = nlohmann::json::object();
};

SettingsStore::SettingsStore(std::string folder, std::string fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)), doc_(std::make_unique<Document>()) {
    // Path() just joins folder and name, so the slash is added here once: "saves" becomes
    // "saves/". An empty folder stays empty, because that marks a store kept in memory only.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}
// Copies the document itself, so a later Set on one store does not show in the other.
SettingsStore::SettingsStore(const SettingsStore& other)
    : folder_(other.folder_),
      fileName_(other.fileName_),
      doc_(std::make_unique<Document>(*other.doc_)),
      warned_(other.warned_) {}
SettingsStore& SettingsStore::operator=(const SettingsStore& other) {
    if (this == &other) return *this;
    folder_ = other.folder_;
    fileName_ = other.fileName_;
    *doc_ = *other.doc_;
    warned_ = other.warned_;
    return *this;
}
// Defaulted here and not in the header, because unique_ptr needs the complete Document to delete
// it.
SettingsStore::~SettingsStore() = default;

std::string SettingsStore::Path() const {
    return folder_.empty() ? std::string() : folder_ + fileName_;
}

bool SettingsStore::Load() {
    // Cleared before the early returns, so each false result leaves an empty document and not
    // values from an earlier load.
    doc_->json = nlohmann::json::object();
    warned_.clear();
    if (folder_.empty()) return false;
    const std::string path = Path();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("Settings: no settings file at " + path + " yet; using the defaults");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: a syntax error comes back as a discarded value
    // instead.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        Log::Warning("Settings: " + path +
                     " is not valid JSON (empty, truncated or malformed); using the defaults");
        return false;
    }
    // Text such as [1, 2] or 5 is valid JSON but has no keys to look up.
    if (!j.is_object()) {
        Log::Warning("Settings: " + path + " does not hold a JSON object; using the defaults");
        return false;
    }
    doc_->json = std::move(j);
    return true;
}

bool SettingsStore::Save() {
    if (folder_.empty()) return false;
    const std::string path = Path(), temp = path + ".tmp";
    std::string error;
    std::error_code ec;
    // The error code is not examined: if the folder cannot be made, opening the temporary file
    // fails and reports it.
    std::filesystem::create_directories(folder_, ec);  // a folder given on the command line may be new
    if (!WriteWhole(temp, doc_->json.dump(2) + "\n", error)) {
        Log::Warning("Settings: cannot write " + temp + " (" + error + "); " + path + " is left as it was");
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Warning("Settings: cannot replace " + path + " (" + std::strerror(errno) +
                     "); it is left as it was");
        std::remove(temp.c_str());
        return false;
    }
#if !defined(_WIN32)
    // The rename itself reaches the disk with the folder's entry.
    const int dir = open(folder_.c_str(), O_RDONLY);
    // The rename has already succeeded, so a folder that cannot be opened does not turn the save
    // into a failure.
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
#endif
    PersistentStorage::Sync();
    return true;
}

void SettingsStore::WrongKind(const std::string& key, const char* expected) const {
    // insert tells whether the key is new, so later reads of the same bad key stay quiet. The set
    // is mutable for the sake of the const getters.
    if (!warned_.insert(key).second) return;
    Log::Warning("Settings: " + (folder_.empty() ? std::string("settings") : Path()) + ": \"" + key +
                 "\" should be " + expected + "; using the default");
}

bool SettingsStore::Has(const std::string& key) const {
    return doc_->json.contains(key);
}

// A missing key gives the fallback silently, a present one of the wrong kind gives it with a
// warning. T comes from the fallback, so GetNumber gets a double even from a JSON integer.
template <class T, class Fits>
T SettingsStore::Read(const std::string& key, T fallback, Fits fits, const char* expected) const {
    const nlohmann::json& doc = doc_->json;
    auto it = doc.find(key);
    if (it == doc.end()) return fallback;
    if (!fits(*it)) {
        WrongKind(key, expected);
        return fallback;
    }
    return it->template get<T>();
}

double SettingsStore::GetNumber(const std::string& key, double fallback) const {
    const double v = Read(
        key, fallback, [](const nlohmann::json& j) { return j.is_number(); }, "a number");
    // A NaN or infinity stored by Set passes the kind check, so it is replaced here, without a
    // warning.
    return std::isfinite(v) ? v : fallback;
}

bool SettingsStore::GetBool(const std::string& key, bool fallback) const {
    return Read(
        key, fallback, [](const nlohmann::json& j) { return j.is_boolean(); }, "true or false");
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
    return Read(
        key, fallback, [](const nlohmann::json& j) { return j.is_string(); }, "a text");
}

// Indexing creates a missing key and replaces an existing value, whatever kind it had.
void SettingsStore::Set(const std::string& key, double value) {
    doc_->json[key] = value;
}
void SettingsStore::Set(const std::string& key, int value) {
    doc_->json[key] = value;
}
void SettingsStore::Set(const std::string& key, bool value) {
    doc_->json[key] = value;
}
void SettingsStore::Set(const std::string& key, const std::string& value) {
    doc_->json[key] = value;
}
void SettingsStore::Remove(const std::string& key) {
    doc_->json.erase(key);
}

}  // namespace eng
