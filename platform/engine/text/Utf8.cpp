/*
 * Turns bytes into code points in one forward pass. The lead byte fixes the expected length,
 * continuation bytes are gathered up to it, and the assembled value is then checked before it is
 * stored. A failed check yields the replacement character and decoding goes on, so no input stops
 * the loop.
 */
#include "platform/engine/text/Utf8.h"

namespace engine::text {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// Length of the sequence a lead byte announces, 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80u) return 1;
    // C0 and C1 could only begin overlong forms, and F5 upwards would exceed U+10FFFF, so neither
    // can lead.
    if (lead >= 0xC2u && lead <= 0xDFu) return 2;
    if (lead >= 0xE0u && lead <= 0xEFu) return 3;
    if (lead >= 0xF0u && lead <= 0xF4u) return 4;
    return 0;
}

char32_t SmallestValue(int length) {
    switch (length) {
        case 2: return 0x80;
        case 3: return 0x800;
        default: return 0x10000;
    }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = SequenceLength(lead);
        if (length == 0) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Keeps the lead's payload bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t value = lead & (0x7Fu >> length);
        int taken = 1;
        while (taken < length && i + static_cast<size_t>(taken) < utf8.size() &&
               IsContinuation(static_cast<unsigned char>(utf8[i + static_cast<size_t>(taken)]))) {
            value = (value << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(taken)]) & 0x3Fu);
            ++taken;
        }
        const bool complete = taken == length;
        const bool valid = complete && value >= SmallestValue(length) && value <= 0x10FFFF &&
                           !(value >= 0xD800 && value <= 0xDFFF);
        out.push_back(valid ? value : kReplacementCharacter);
        // The byte that broke a sequence is not consumed: C3 41 gives U+FFFD, then 'A'.
        i += static_cast<size_t>(taken);
    }
    return out;
}

}  // namespace engine::text
