#include "platform/backend/text_clusters.h"

#include <gtest/gtest.h>

namespace el::backend {
namespace {

struct ClusterCase {
    const char* name;
    std::string text;
    std::vector<std::string> clusters;  // expected pieces, in order
    std::vector<bool> emoji;
};

void PrintTo(const ClusterCase& c, std::ostream* os) {
    *os << c.name;
}

// Byte strings so the file stays plain ASCII.
const std::string kFamily =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // man ZWJ woman ZWJ girl
const std::string kFlagJp = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";
const std::string kFlagFr = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
const std::string kKeycap = "1\xEF\xB8\x8F\xE2\x83\xA3";
const std::string kWaveDark = "\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBF";  // waving hand + dark skin tone
const std::string kHeartVs16 = "\xE2\x9D\xA4\xEF\xB8\x8F";
const std::string kHeartPlain = "\xE2\x9D\xA4";
const std::string kFire = "\xF0\x9F\x94\xA5";
const std::string kWater = "\xF0\x9F\x92\xA7";
const std::string kScotland =
    "\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xB3\xF3\xA0\x81\xA3\xF3\xA0\x81\xB4\xF3\xA0"
    "\x81\xBF";
const std::string kRainbowFlag =
    "\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88";  // white flag VS16 ZWJ rainbow
const std::string kEAcute = "e\xCC\x81";                         // e + combining acute
const std::string kUmbrellaText = "\xE2\x98\x94\xEF\xB8\x8E";    // VS15 asks for text style

class ClusterTable : public ::testing::TestWithParam<ClusterCase> {};

TEST_P(ClusterTable, SplitsIntoWholeCharacters) {
    const ClusterCase& c = GetParam();
    auto clusters = SplitClusters(c.text);
    ASSERT_EQ(clusters.size(), c.clusters.size()) << c.name;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        EXPECT_EQ(c.text.substr(clusters[i].offset, clusters[i].length), c.clusters[i])
            << c.name << " #" << i;
        EXPECT_EQ(clusters[i].emoji, c.emoji[i]) << c.name << " #" << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClusterTable,
    ::testing::Values(ClusterCase{"zwj family", kFamily, {kFamily}, {true}},
                      ClusterCase{
                          "two flags side by side", kFlagJp + kFlagFr, {kFlagJp, kFlagFr}, {true, true}},
                      ClusterCase{"keycap", kKeycap, {kKeycap}, {true}},
                      ClusterCase{"plain digit stays text", "12", {"1", "2"}, {false, false}},
                      ClusterCase{"skin tone", kWaveDark + "!", {kWaveDark, "!"}, {true, false}},
                      ClusterCase{"heart with vs16", kHeartVs16, {kHeartVs16}, {true}},
                      ClusterCase{"heart without vs16", kHeartPlain, {kHeartPlain}, {false}},
                      ClusterCase{"text presentation selector", kUmbrellaText, {kUmbrellaText}, {false}},
                      ClusterCase{"subdivision flag", kScotland, {kScotland}, {true}},
                      ClusterCase{"zwj after vs16", kRainbowFlag, {kRainbowFlag}, {true}},
                      ClusterCase{"combining accent", kEAcute + "x", {kEAcute, "x"}, {false, false}},
                      ClusterCase{"text mixed with emoji",
                                  kFire + " Fire" + kWater,
                                  {kFire, " ", "F", "i", "r", "e", kWater},
                                  {true, false, false, false, false, false, true}},
                      ClusterCase{"crlf is one break", "a\r\nb", {"a", "\r\n", "b"}, {false, false, false}},
                      ClusterCase{"lone zwj does not glue letters",
                                  "a\xE2\x80\x8D"
                                  "b",
                                  {"a\xE2\x80\x8D", "b"},
                                  {false, false}}),
    [](const ::testing::TestParamInfo<ClusterCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    // A stray continuation byte, a truncated sequence and an overlong encoding of '/'.
    std::u32string decoded =
        DecodeUtf8(std::string("a\x80"
                               "b\xE2\x82"
                               "\xC0\xAF",
                               7));
    EXPECT_EQ(decoded, (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}));
    // Each bad byte is its own cluster: nothing is lost or merged into neighbours.
    EXPECT_EQ(SplitClusters(std::string("\xFFz", 2)).size(), 2u);
}

TEST(Utf8, EncodesWhatItDecodes) {
    std::string text = "A\xC3\xA9" + kFire + kFamily;
    std::string round;
    for (char32_t cp : DecodeUtf8(text))
        AppendUtf8(round, cp);
    EXPECT_EQ(round, text);
}

}  // namespace
}  // namespace el::backend
