#pragma once
// Writes a whole file and says whether every byte reached it. A buffered write can fail late (a full disk
// is told by the flush or the close, not by fwrite), so each step is checked.
#include <string>
#include <string_view>

namespace eng {

// Creates or replaces `path` with `bytes`. On failure returns false with `error` set to the reason
// ("No space left on device", "Permission denied"...); a partly written file may be left behind.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace eng
