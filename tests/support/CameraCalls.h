#pragma once
// What tests read back from the kit's camera stand-in.

#include <string>
#include <vector>

#include "platform/kit/CameraDevice.h"

namespace arv_test {

// The focus modes asked of the camera so far, in order.
inline std::vector<std::string> FocusModeRequests() {
    std::vector<std::string> out;
    for (const auto& call : kit::CameraDevice::Instance().Calls())
        if (call.operation == "SetFocusMode") out.push_back(call.argument);
    return out;
}

}  // namespace arv_test
