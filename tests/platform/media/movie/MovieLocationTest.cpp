/*
 * Checks how media::ResolveMovieLocation turns a movie URL into a target to open and the list of
 * protocols allowed for it, or into an error when the URL is refused.
 */
#include "platform/media/movie/MovieSource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LocationCase {
    std::string url;
    std::string target;     // empty: refused
    std::string whitelist;
};

class MovieLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(MovieLocationTest, OpensOnlyFileAndWebUrlsWithTheirOwnProtocols) {
    const LocationCase& c = GetParam();
    media::MovieLocationResult result = media::ResolveMovieLocation(c.url);
    // For a refused URL only the presence of an error text is checked, not its wording.
    if (c.target.empty()) {
        EXPECT_FALSE(result.error.empty()) << c.url;
        return;
    }
    EXPECT_EQ(result.error, "") << c.url;
    EXPECT_EQ(result.location.target, c.target) << c.url;
    EXPECT_EQ(result.location.protocolWhitelist, c.whitelist) << c.url;
}

// The host "localhost" is dropped from a file URL, while another host is refused. "%20" becomes a
// space and a lone "%" stays as it is, but "%00" is refused, as it would put a null character in
// the path. A bare path has no scheme and is refused too. The generated test names use the index
// because googletest allows no punctuation from a URL in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovieLocationTest,
    ::testing::Values(
        LocationCase{"file:///videos/a.mp4", "file:/videos/a.mp4", "file"},
        LocationCase{"file://localhost/videos/a.mp4", "file:/videos/a.mp4", "file"},
        LocationCase{"file:///videos/two%20words.mp4", "file:/videos/two words.mp4", "file"},
        LocationCase{"file:///videos/100%.mp4", "file:/videos/100%.mp4", "file"},
        LocationCase{"file:///videos/a:b.mp4", "file:/videos/a:b.mp4", "file"},
        LocationCase{"http://example.test/a.mp4", "http://example.test/a.mp4", "http,https,tcp,tls"},
        LocationCase{"https://example.test/a.m3u8", "https://example.test/a.m3u8",
                     "http,https,tcp,tls"},
        LocationCase{"file:///videos/nul%00.mp4", "", ""},
        LocationCase{"file://server/share/a.mp4", "", ""},
        LocationCase{"file://", "", ""},
        LocationCase{"/videos/a.mp4", "", ""},
        LocationCase{"ftp://example.test/a.mp4", "", ""},
        LocationCase{"tcp://127.0.0.1:9", "", ""},
        LocationCase{"concat:/a.mp4|/b.mp4", "", ""},
        LocationCase{"pipe:0", "", ""},
        LocationCase{"", "", ""}),
    [](const auto& testInfo) { return "url" + std::to_string(testInfo.index); });

}  // namespace
