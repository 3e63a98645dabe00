/*
 * Checks how SplitClusters cuts a UTF-8 string into the pieces a reader sees as single characters,
 * and which pieces it marks as emoji. Most of the work is a table: each row gives a text, the
 * expected pieces and one emoji flag per piece, and a single parameterized test runs over the
 * rows. The named byte strings serve both as input and as expected output, so a row states where
 * the cuts fall rather than repeating bytes. A separate test feeds broken bytes and checks that
 * the pieces still cover the whole input.
 */
#include "platform/backend/text_clusters.h"

#include <gtest/gtest.h>

namespace el::backend {
namespace {

// The clusters and emoji lists run in parallel: piece i is compared with clusters[i] and its flag
// with emoji[i]. Only the length of clusters is checked by the test, so a new row must give emoji
// the same number of entries.
struct ClusterCase {
    const char* name;
    std::string text;
    std::vector<std::string> clusters;  // expected pieces, in order
    std::vector<bool> emoji;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ClusterCase. Without it a failing case would be printed as a dump of the struct's raw bytes.
void PrintTo(const ClusterCase& c, std::ostream* os) {
    *os << c.name;
}

// Byte strings so the file stays plain ASCII.
const std::string kFamily =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // man ZWJ woman ZWJ girl
const std::string kFlagJp = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";
const std::string kFlagFr = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
// Begins with an ordinary "1", which is not an emoji on its own: the row for "12" expects two
// plain text pieces.
const std::string kKeycap = "1\xEF\xB8\x8F\xE2\x83\xA3";
const std::string kWaveDark = "\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBF";  // waving hand + dark skin tone
const std::string kHeartVs16 = "\xE2\x9D\xA4\xEF\xB8\x8F";
const std::string kHeartPlain = "\xE2\x9D\xA4";
const std::string kFire = "\xF0\x9F\x94\xA5";
const std::string kWater = "\xF0\x9F\x92\xA7";
// The literal is cut in the middle of a character's bytes. Adjacent literals are joined with
// nothing between them, so the string is the same as if written in one piece.
const std::string kScotland =
    "\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xB3\xF3\xA0\x81\xA3\xF3\xA0\x81\xB4\xF3\xA0"
    "\x81\xBF";
const std::string kRainbowFlag =
    "\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88";  // white flag VS16 ZWJ rainbow
const std::string kEAcute = "e\xCC\x81";                         // e + combining acute
const std::string kUmbrellaText = "\xE2\x98\x94\xEF\xB8\x8E";    // VS15 asks for text style

// Hangul syllable from conjoining jamo: choseong hieuh, jungseong a, jongseong nieun.
const std::string kHangulJamo = "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB";
// Tamil: ta, ma + vowel sign i, zha + virama.
const std::string kTa = "\xE0\xAE\xA4";
const std::string kMi = "\xE0\xAE\xAE\xE0\xAE\xBF";
const std::string kZhVirama = "\xE0\xAE\xB4\xE0\xAF\x8D";
// Built from the expected pieces, so the input and the expectation cannot drift apart when one of
// them is edited.
const std::string kTamil = kTa + kMi + kZhVirama;
// Telugu: ta + vowel sign e, la + vowel sign u, ga + vowel sign u.
const std::string kTe = "\xE0\xB0\xA4\xE0\xB1\x86";
const std::string kLu = "\xE0\xB0\xB2\xE0\xB1\x81";
const std::string kGu = "\xE0\xB0\x97\xE0\xB1\x81";
const std::string kTelugu = kTe + kLu + kGu;
// Thai: no nu + mai tho + sara am (water), then ko kai.
const std::string kThaiNam = "\xE0\xB8\x99\xE0\xB9\x89\xE0\xB8\xB3";
const std::string kThaiKo = "\xE0\xB8\x81";
// Khmer: sa + coeng, then ro + vowel sign ii.
const std::string kKhmerSo = "\xE1\x9E\x9F\xE1\x9F\x92";
const std::string kKhmerRii = "\xE1\x9E\x9A\xE1\x9E\xB8";
const std::string kKhmerSrei = kKhmerSo + kKhmerRii;
// Arabic number sign (a prepended mark) before Arabic-Indic digits one and two.
const std::string kArabicNumberSign = "\xD8\x80";
const std::string kArabicOne = "\xD9\xA1";
const std::string kArabicTwo = "\xD9\xA2";

class ClusterTable : public ::testing::TestWithParam<ClusterCase> {};

TEST_P(ClusterTable, SplitsIntoWholeCharacters) {
    const ClusterCase& c = GetParam();
    auto clusters = SplitClusters(c.text);
    // Must be an ASSERT: the loop below indexes the expected lists by the actual cluster count, so
    // a surplus cluster would read past their end.
    ASSERT_EQ(clusters.size(), c.clusters.size()) << c.name;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        // Offsets and lengths are in bytes, not code points, which is why they can go straight
        // into substr.
        EXPECT_EQ(c.text.substr(clusters[i].offset, clusters[i].length), c.clusters[i])
            << c.name << " #" << i;
        EXPECT_EQ(clusters[i].emoji, c.emoji[i]) << c.name << " #" << i;
    }
}

// Rows cover both joining and not joining. In "a\r\nb" the pieces are 1, 2 and 1 bytes long, as
// the line break stays whole. In the last row the literal is split before "b" because b is a hex
// digit and would otherwise be read as part of the escape in front of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClusterTable,
    ::testing::Values(
        ClusterCase{"zwj family", kFamily, {kFamily}, {true}},
        ClusterCase{"two flags side by side", kFlagJp + kFlagFr, {kFlagJp, kFlagFr}, {true, true}},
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
        // Scripts whose syllables join more than combining accents.
        ClusterCase{"hangul precomposed",
                    "\xED\x95\x9C\xEA\xB8\x80",  // han geul
                    {"\xED\x95\x9C", "\xEA\xB8\x80"},
                    {false, false}},
        ClusterCase{
            "hangul conjoining jamo", kHangulJamo + kHangulJamo, {kHangulJamo, kHangulJamo}, {false, false}},
        ClusterCase{"tamil", kTamil, {kTa, kMi, kZhVirama}, {false, false, false}},
        ClusterCase{"telugu", kTelugu, {kTe, kLu, kGu}, {false, false, false}},
        ClusterCase{"thai", kThaiNam + kThaiKo, {kThaiNam, kThaiKo}, {false, false}},
        ClusterCase{"khmer", kKhmerSrei, {kKhmerSo, kKhmerRii}, {false, false}},
        ClusterCase{"arabic prepend",
                    kArabicNumberSign + kArabicOne + kArabicTwo,
                    {kArabicNumberSign + kArabicOne, kArabicTwo},
                    {false, false}},
        ClusterCase{"lone zwj does not glue letters",
                    "a\xE2\x80\x8D"
                    "b",
                    {"a\xE2\x80\x8D", "b"},
                    {false, false}}),
    [](const ::testing::TestParamInfo<ClusterCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "zwj family" becomes
        // "zwj_family". Names must also stay unique after the replacement: two rows that differ
        // only in punctuation would collide.
        std::string n = info.param.name;
        // The cast to unsigned char matters because isalnum has undefined behaviour for negative
        // values other than EOF, which a plain char can hold.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(Clusters, MalformedBytesStandAloneAndNothingIsLost) {
    // One byte that can't occur in UTF-8, a good letter, and a lead byte whose continuation is cut
    // off by the end of the string. The length of 3 is given explicitly.
    const std::string bad("\xFFz\xC3", 3);
    const auto clusters = SplitClusters(bad);
    ASSERT_EQ(clusters.size(), 3u);
    EXPECT_EQ(clusters[0].first, 0xFFFDu);
    EXPECT_EQ(clusters[1].first, U'z');
    // Each offset must equal the sum of the lengths before it, which rules out both gaps and
    // overlaps. With pieces of one byte each the offsets run 0, 1, 2 and the sum ends at 3, the
    // size of the input.
    std::size_t covered = 0;
    for (const auto& c : clusters) {
        EXPECT_EQ(c.offset, covered);
        covered += c.length;
    }
    EXPECT_EQ(covered, bad.size());
    EXPECT_TRUE(SplitClusters("").empty());
}

}  // namespace
}  // namespace el::backend
