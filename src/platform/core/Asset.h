#pragma once
// Base of shared, read-only content: data assets from JSON files and media (sprites, clips, controllers).
// Assets live as long as the process; fields hold plain pointers to them.
#include <string>

#include "platform/core/Object.h"

namespace eng {

class Asset : public Object {
public:
    std::string path;  // content path it was loaded from
    std::string DebugName() const override { return path; }
};

}  // namespace eng
