/*
 * Gives a test a directory of its own, emptied and created in the constructor and deleted with its
 * contents in the destructor, while the static helpers write and read whole files byte for byte.
 */
#pragma once
// A fresh folder under the system's temporary folder for files a test writes (settings), removed with it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace platformtest {

class TempFolder {
public:
    TempFolder() {
        // The process id separates test programs running side by side, the counter separates
        // instances within one: process 4711 gets names ending in _4711_0, then _4711_1.
        static int n = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("game_test_" + std::to_string(getpid()) + "_" + std::to_string(n++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // A copy would delete the same folder when it died, while the other still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string String() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path path_;
};

}  // namespace platformtest
