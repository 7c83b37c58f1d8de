#pragma once

#include "engine/platform/ShareSheet.h"

namespace ringout {

// A run without a window has nobody to share with: each request is logged and dropped.
class LogShareSheet : public engine::ShareSheet {
public:
    void Share(const engine::ShareRequest& request) override;
};

}  // namespace ringout
