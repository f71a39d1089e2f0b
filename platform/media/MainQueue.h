#pragma once
// The main dispatch queue. Tasks queued from any thread run on the host's
// main thread, never on a thread of their own: the host calls mainQueueDrain
// once per frame (the engine does) or in its own loop.

#ifdef __cplusplus
#include <functional>

namespace media {

// Queues a task for the main thread. Safe from any thread.
void DispatchMain(std::function<void()> task);

// Number of tasks queued and not yet run.
int PendingMainTasks();

}  // namespace media

extern "C" {
#endif

// Runs every task queued so far (tasks that those tasks queue wait for the
// next call) and returns how many ran. A task that throws is logged and
// counts as run.
int mainQueueDrain(void);

#ifdef __cplusplus
}
#endif
