/*
 * Checks the decoding of UTF-8 bytes into code points with a table of valid and malformed
 * sequences. Malformed input never makes the decoder fail: it yields replacement characters, and
 * the table fixes how many.
 */
#include "platform/engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace engine::text {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

// Lets GoogleTest name a failing case instead of dumping the struct.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class DecodeUtf8Cases : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(DecodeUtf8Cases, DecodesOrReplaces) {
    EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected);
}

constexpr char32_t R = kReplacementCharacter;

// A broken sequence gives one replacement for all the bytes it took, so E0 80 AF gives one. C0 AF
// gives two, because C0 cannot start a sequence and AF is then a stray continuation. A byte that
// doesn't continue the sequence, like the x after E2 82, is decoded on its own.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodeUtf8Cases,
    ::testing::Values(
        Utf8Case{"Ascii", "Ok 1", U"Ok 1"},
        Utf8Case{"TwoBytes", "caf\xC3\xA9", U"caf\u00E9"},
        Utf8Case{"ThreeBytes", "\xE2\x82\xAC", U"\u20AC"},
        Utf8Case{"FourBytes", "\xF0\x9F\x98\x80!", U"\U0001F600!"},
        Utf8Case{"StrayContinuation", "a\x80z", std::u32string{U'a', R, U'z'}},
        Utf8Case{"TruncatedAtEnd", "ab\xE2\x82", std::u32string{U'a', U'b', R}},
        Utf8Case{"TruncatedBeforeAscii", "\xE2\x82x", std::u32string{R, U'x'}},
        Utf8Case{"OverlongTwoBytes", "\xC0\xAF", std::u32string{R, R}},
        Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", std::u32string{R}},
        Utf8Case{"Surrogate", "\xED\xA0\x80", std::u32string{R}},
        Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", std::u32string{R}},
        Utf8Case{"InvalidLead", "\xFF", std::u32string{R}},
        Utf8Case{"Empty", "", U""}),
    [](const ::testing::TestParamInfo<Utf8Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine::text
