#include "platform/media/AudioSession.h"

namespace media {

int AudioSessionInitialize() { return 0; }

int AudioSessionSetProperty(uint32_t /*property*/, uint32_t /*value*/) { return 0; }

}  // namespace media
