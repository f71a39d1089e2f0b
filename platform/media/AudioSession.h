#pragma once
// The audio session. There is no shared sound device to negotiate with here,
// so every setting is accepted and has no effect.

#include <cstdint>

namespace media {

constexpr uint32_t kAudioSessionPropertyAudioCategory = 1633902964;    // 'acat'
constexpr uint32_t kAudioSessionCategoryMediaPlayback = 1835361385;    // 'medi'
constexpr uint32_t kAudioSessionPropertyMixWithOthers = 1668114808;    // 'cmix'

// Both return 0 (no error).
int AudioSessionInitialize();
int AudioSessionSetProperty(uint32_t property, uint32_t value);

}  // namespace media
