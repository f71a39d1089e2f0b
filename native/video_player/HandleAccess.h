#pragma once
// In-process access from an entry-function handle to its player object, for
// hosts and benchmarks that link the static library and want its counters.

#include "native/video_player/VideoPlayerHelperObject.h"

namespace native {

// The player behind a handle made by videoHelperCreate; none for null.
VideoPlayerHelper* PlayerOfHandle(void* handle);

}  // namespace native
