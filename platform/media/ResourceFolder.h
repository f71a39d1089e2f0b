#pragma once
// The app's resource folder, against which relative media paths resolve.
//
// Where it comes from, first match wins:
//   1. media::SetResourceFolder(path), for hosts running in the same process
//      (the app runner passes its --resources folder here);
//   2. the environment variable ARV_RESOURCES, for hosts that only load the
//      shared library (such as vpplay);
//   3. the current working directory.

#include <string>

namespace media {

// Sets the folder for the rest of the process; an empty path clears it.
void SetResourceFolder(const std::string& path);

// The folder in effect now (never empty).
std::string ResourceFolder();

// `folder` joined with `component` by exactly one "/".
std::string AppendPathComponent(const std::string& folder, const std::string& component);

}  // namespace media
