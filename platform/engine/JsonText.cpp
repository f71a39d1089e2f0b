#include "platform/engine/JsonText.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// Builds the value from the parser's events, as nlohmann's own builder does,
// and knows at every moment the place of the value being read.
class PlacedBuilder {
public:
    explicit PlacedBuilder(json& root) : root_(root) {}

    bool null() { return Scalar(nullptr); }
    bool boolean(bool value) { return Scalar(value); }
    bool number_integer(json::number_integer_t value) { return Scalar(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Scalar(value); }
    bool number_float(json::number_float_t value, const std::string&) { return Scalar(value); }
    bool string(std::string& value) { return Scalar(std::move(value)); }
    bool binary(json::binary_t& value) { return Scalar(json::binary(std::move(value))); }

    bool start_object(std::size_t) { return Open(json::object(), false); }
    bool key(std::string& key) {
        levels_.back().key = key;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array(), true); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string& lastToken, const nlohmann::detail::exception& error) {
        if (error.id == 406) throw JsonNumberOutOfRange(Place(), lastToken);
        if (const auto* syntax = dynamic_cast<const json::parse_error*>(&error)) throw *syntax;
        throw std::runtime_error(error.what());
    }

private:
    struct Level {
        bool array = false;
        std::size_t elements = 0;  // arrays: the elements read so far
        std::string key;           // objects: the last key read
    };

    json* Add(json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        json& slot = parent[levels_.back().key];
        slot = std::move(value);
        return &slot;
    }

    void Counted() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().elements;
    }

    bool Scalar(json value) {
        Add(std::move(value));
        Counted();
        return true;
    }

    // A container's children are added to it alone until it closes, so the
    // pointer to it stays valid meanwhile.
    bool Open(json container, bool array) {
        open_.push_back(Add(std::move(container)));
        levels_.push_back({array, 0, {}});
        return true;
    }

    bool Close() {
        open_.pop_back();
        levels_.pop_back();
        Counted();
        return true;
    }

    std::string Place() const {
        std::string place;
        for (const auto& level : levels_) {
            if (level.array) place += "[" + std::to_string(level.elements) + "]";
            else if (!level.key.empty()) place += (place.empty() ? "" : ".") + level.key;
        }
        return place;
    }

    json& root_;
    std::vector<json*> open_;
    std::vector<Level> levels_;
};

}  // namespace

JsonNumberOutOfRange::JsonNumberOutOfRange(std::string place, std::string written)
    : std::runtime_error((place.empty() ? "" : place + ": ") + "the number " + written + " is out of range"),
      place_(std::move(place)), written_(std::move(written)) {}

json ParseJsonText(const std::string& text) {
    json root;
    PlacedBuilder builder(root);
    json::sax_parse(text, &builder);
    return root;
}

bool IntegerWithin(const json& integer, std::int64_t low, std::int64_t high) {
    if (integer.is_number_unsigned()) {
        const auto v = integer.get<std::uint64_t>();
        return high >= 0 && v <= static_cast<std::uint64_t>(high) && (low <= 0 || v >= static_cast<std::uint64_t>(low));
    }
    const auto v = integer.get<std::int64_t>();
    return v >= low && v <= high;
}

}  // namespace engine
