#pragma once
// The per-frame trace: one JSON object per frame in trace.jsonl.
//
// The keys are fixed so that other tools can read the file: frame, time,
// flow, orientation, kitEnabled, focusMode, surfaces, targets,
// fullscreenMode, initErrorShown. Each field
// is one entry of the table in Trace.cpp; a field whose class is not part
// of the build yet is simply not in the table. Add a field there, never
// rename one.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/arviewer/OutputFolder.h"

namespace arviewer {

using TraceJson = nlohmann::ordered_json;

struct TraceField {
    const char* key;
    std::function<TraceJson()> value;
};

// The fields after `frame` and `time`, in the order they are written.
const std::vector<TraceField>& TraceFields();

// The line of one frame: `frame` and `time` as given, then every field.
TraceJson TraceLine(int frame, double time);

class TraceWriter {
public:
    // Makes the file `name` in `folder` anew; throws std::runtime_error when it cannot.
    TraceWriter(const std::filesystem::path& folder, const std::string& name);
    // Writes one line and flushes it, so that a cut run leaves whole lines.
    void Write(int frame, double time);

private:
    OutputFile out_;
};

}  // namespace arviewer
