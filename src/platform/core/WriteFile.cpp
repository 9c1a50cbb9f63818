/*
 * Writes through a buffered C stream and keeps the first error code it meets while still running
 * every step to the close.
 */
#include "platform/core/WriteFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    // Cleared so a stale value from an earlier call is not reported as the reason.
    errno = 0;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno ? errno : EIO);
        return false;
    }
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = wrote ? 0 : errno;
    if (std::fflush(f) != 0 && !err) err = errno ? errno : EIO;
    if (std::fclose(f) != 0 && !err) err = errno ? errno : EIO;
    if (!wrote && !err) err = EIO;
    if (err) {
        error = std::strerror(err);
        return false;
    }
    return true;
}

}  // namespace eng
