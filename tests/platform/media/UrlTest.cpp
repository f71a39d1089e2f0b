/*
 * Checks which texts media::Url accepts and how it splits them, and that a URL built from a plain
 * path gives that path back.
 */
#include "platform/media/Url.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct UrlCase {
    const char* text;
    bool valid;
    const char* scheme;
    bool fileUrl;
    const char* filePath;
};

void PrintTo(const UrlCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class UrlFromString : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlFromString, ParsesOrRefuses) {
    const UrlCase& c = GetParam();
    auto url = media::Url::FromString(c.text);
    ASSERT_EQ(url.has_value(), c.valid) << c.text;
    // A refused text has no URL to look into, so the other fields of its case are not used.
    if (!url) return;
    EXPECT_EQ(url->String(), c.text);
    EXPECT_EQ(url->Scheme(), c.scheme);
    EXPECT_EQ(url->IsFileUrl(), c.fileUrl);
    EXPECT_EQ(url->FilePath(), c.filePath);
}

// The scheme is reported in lower case while String() keeps the text as given. A relative name is
// valid with no scheme. Spaces, broken or cut escapes, raw non-ASCII bytes and angle brackets are
// refused.
INSTANTIATE_TEST_SUITE_P(Cases, UrlFromString, testing::Values(
    UrlCase{"http://example.com/movie.mp4", true, "http", false, ""},
    UrlCase{"HTTPS://host/a?b=c#d", true, "https", false, ""},
    UrlCase{"movie.mp4", true, "", false, ""},
    UrlCase{"rtsp://host:554/live%20feed", true, "rtsp", false, ""},
    UrlCase{"file:///tmp/a%20b.mp4", true, "file", true, "/tmp/a b.mp4"},
    UrlCase{"", false, "", false, ""},
    UrlCase{"http://host/with space.mp4", false, "", false, ""},
    UrlCase{"http://host/bad%zzescape", false, "", false, ""},
    UrlCase{"http://host/cut%2", false, "", false, ""},
    UrlCase{"http://host/\xC3\xA9t\xC3\xA9.mp4", false, "", false, ""},
    UrlCase{"http://host/<tag>", false, "", false, ""}));

// FileUrl takes a raw path, so a space that FromString would refuse is fine here.
TEST(FileUrl, KeepsThePathAsItIs) {
    media::Url url = media::Url::FileUrl("/data/My Movie.mp4");
    EXPECT_TRUE(url.IsFileUrl());
    EXPECT_EQ(url.FilePath(), "/data/My Movie.mp4");
    EXPECT_EQ(url.Scheme(), "file");
}

}  // namespace
