#pragma once
// Shared helpers of the native player's benchmarks.

#include <string>

namespace bench {

// Path of a generated clip, e.g. Clip("testsrc_1280x720.mp4").
std::string Clip(const std::string& name);

// Loads `file` into a new player and drains the main queue until it is
// ready; none when it does not become ready within the deadline.
void* LoadReadyPlayer(const std::string& file, double deadlineSeconds = 30);

// Resident memory of the process in kilobytes.
long ResidentKilobytes();

// CPU seconds (user + system) used by the process so far.
double ProcessCpuSeconds();

}  // namespace bench
