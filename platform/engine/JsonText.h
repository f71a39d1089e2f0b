#pragma once
// JSON text read into a value, for the readers of files that come from
// outside (scenes, sessions). It reads as nlohmann::json::parse does, and
// throws its parse_error for text that is not JSON; but a number too large
// for a double (1e400), which that parse reports without saying where, is
// reported with the place of its value and the number as it was written.

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class JsonNumberOutOfRange : public std::runtime_error {
public:
    JsonNumberOutOfRange(std::string place, std::string written);
    // The key path of the value, as the readers write places: "events[3].at"
    // (empty for a number that is the whole text).
    const std::string& place() const { return place_; }
    // The number as the text wrote it.
    const std::string& written() const { return written_; }

private:
    std::string place_;
    std::string written_;
};

nlohmann::json ParseJsonText(const std::string& text);

// Whether an integer value lies from `low` to `high`. The JSON library holds
// a number above the largest signed 64-bit one unsigned, and reading that as
// signed would wrap it round (18446744073709551615 would read as -1).
bool IntegerWithin(const nlohmann::json& integer, std::int64_t low, std::int64_t high);

}  // namespace engine
