/*
 * Pins down how the recipe data is read: element keys and their packed form, the index with its
 * look-up by name, chunks of recipes, and the table chunks are published to. Small helpers turn
 * literal text into parsed objects. Each layer rests on the one before, since chunk numbers come
 * from keys, and index rows and chunk entries hold keys. The tests share no state, and the one
 * that needs files makes its own folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include "crafting/data/chunk.h"
#include "crafting/data/chunk_table.h"
#include "crafting/data/element_key.h"
#include "crafting/data/index_names.h"
#include "crafting/data/index_table.h"

namespace el {
namespace {

TEST(ElementKey, NumbersAndChunks) {
    struct Case {
        const char* key;
        std::int32_t number;
        std::int32_t chunk;
    };
    // Keys are base-64 numbers with "A" as 0 and "=" as 63, and a chunk covers 100 of them. "Bk"
    // is 1 * 64 + 36 = 100, so chunk 1, while "Bj" is 99 and still in chunk 0. "odt" is 40 * 4096
    // + 29 * 64 + 45 = 165741. An empty text counts as 0.
    const Case cases[] = {{"A", 0, 0}, {"=", 63, 0},  {"BA", 64, 0},         {"Bk", 100, 1},
                          {"B", 1, 0}, {"E", 4, 0},   {"===", 262143, 2621}, {"odt", 165741, 1657},
                          {"", 0, 0},  {"Bj", 99, 0}, {"DI", 200, 2},        {"AB", 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(KeyNumber(c.key), c.number) << c.key;
        EXPECT_EQ(GetChunk(c.key), c.chunk) << c.key;
    }
    // A character outside the alphabet counts as -1, and the floor goes below zero.
    EXPECT_EQ(KeyNumber("?"), -1);
    // Integer division would turn -1 / 100 into 0, so the expected -1 holds the code to a true
    // floor.
    EXPECT_EQ(GetChunk("?"), -1);
}

TEST(ElementKey, CodesKeepTextsApart) {
    const auto b = ElementKey::Parse("B");
    const auto ab = ElementKey::Parse("AB");
    ASSERT_TRUE(b && ab);
    // Both texts have the number 1, so comparing by number would merge two different keys.
    EXPECT_NE(*b, *ab);
    EXPECT_EQ(b->Number(), ab->Number());
    EXPECT_EQ(ab->Text(), "AB");
    EXPECT_EQ(ElementKey::Parse("")->Text(), "");
    EXPECT_TRUE(ElementKey::Parse("")->Empty());
    EXPECT_FALSE(ElementKey::Parse("B:1"));
    EXPECT_FALSE(ElementKey::Parse("BBBBB"));
    // Several of these sit where a key gains a character: 63 is "=" and 64 is "BA", 4095 is "=="
    // and 4096 is "BAA".
    for (std::uint32_t n : {1u, 63u, 64u, 100u, 4095u, 4096u, 165741u, 262143u}) {
        const std::string key = KeyFromNumber(n);
        EXPECT_EQ(static_cast<std::uint32_t>(KeyNumber(key)), n);
        EXPECT_EQ(ElementKey::Parse(key)->Chunk(), GetChunk(key)) << key;
    }
}

TEST(ElementKey, PackedFormRoundTripsAtTheEdges) {
    // Keys written the shortest way pack to their number, up to "===9"; "===-" and "====" are
    // taken by the empty key and "no key", so they and keys with leading "A"s stay unpacked.
    for (const char* text : {"A", "B", "=", "BA", "Bk", "==", "BAA", "===", "BAAA", "odt", "===9"}) {
        const auto key = *ElementKey::Parse(text);
        const auto packed = PackKey(key);
        ASSERT_TRUE(packed) << text;
        EXPECT_EQ(*packed, static_cast<std::uint32_t>(KeyNumber(text))) << text;
        EXPECT_EQ(UnpackKey(*packed), key) << text;
        // Three bytes hold 0 to 16777215. "===9" is 16777213, which leaves the top two values for
        // the special marks.
        std::uint8_t bytes[3];
        StorePacked(bytes, *packed);
        EXPECT_EQ(UnpackKey(LoadPacked(bytes)).Text(), text);
    }
    // "AB" would pack to 1 and come back as "B", so PackKey has to refuse it rather than lose the
    // leading "A".
    for (const char* text : {"AB", "AA", "A=", "AAAB", "===-", "===="})
        EXPECT_FALSE(PackKey(*ElementKey::Parse(text))) << text;
    // The empty key and the invalid key differ: the empty one packs to a value of its own, while
    // PackKey gives nothing for the invalid one, even though kPackedNone unpacks to a key that is
    // not valid.
    EXPECT_EQ(PackKey(ElementKey()), kPackedEmpty);
    EXPECT_TRUE(UnpackKey(kPackedEmpty).Empty());
    EXPECT_FALSE(UnpackKey(kPackedNone).Valid());
    EXPECT_FALSE(PackKey(ElementKey::FromCode(ElementKey::kInvalidCode)));
}

std::optional<IndexTable> ParseIndex(std::string_view text, std::string* error = nullptr) {
    return IndexTable::Parse(json::PaddedText::Copy(text), error);
}

TEST(IndexTable, KeepsFileOrderAndReadsEveryField) {
    // The keys are out of order on purpose of the check below, which would show any sorting. A
    // null emoji or name reads as "", a null cost as no cost, and the extra sixth item of "A" is
    // ignored.
    const auto table = ParseIndex(
        R"({"B":["💧","Water",1,"",""],"C":["🔥","Fire",null,"",""],"A":["♨️","Steam \"hot\"",2,"B","C",7],)"
        R"("Bk":[null,null,3,"A","B"]})");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Count(), 4u);
    EXPECT_EQ(table->At(0).key.Text(), "B");
    EXPECT_EQ(table->At(1).key.Text(), "C");
    EXPECT_EQ(table->At(2).key.Text(), "A");
    std::vector<std::string> order;
    for (const ElementView e : *table)
        order.push_back(e.key.Text());
    EXPECT_EQ(order, (std::vector<std::string>{"B", "C", "A", "Bk"}));

    EXPECT_EQ(table->Get("A"), (ElementData{"♨️", "Steam \"hot\"", 2, "B", "C"}));
    EXPECT_EQ(table->Get("C"), (ElementData{"🔥", "Fire", std::nullopt, "", ""}));
    EXPECT_EQ(table->Get("Bk"), (ElementData{"", "", 3, "A", "B"}));
    EXPECT_TRUE(table->Find("B")->IsBase());
    EXPECT_TRUE(table->Find("C")->IsBase());
    EXPECT_FALSE(table->Find("A")->IsBase());
    EXPECT_FALSE(table->Contains("D"));
    EXPECT_FALSE(table->Contains("AB"));  // not the same text as "B"
    // "Bk" is number 100, so the index reaches up to chunk 100 / 100 = 1.
    EXPECT_EQ(table->LastChunk(), 1);
}

TEST(IndexTable, NamesLeadToTheFirstElementOfEachName) {
    const auto table = ParseIndex(
        R"({"B":["💧","Water",1,"",""],"C":["🔥","Fire",1,"",""],"D":["💧","Water",2,"B","B"],)"
        R"("E":[null,null,3,"B","C"],"F":["♨️","Steam",2,"B","C"],"G":["🔥","Fire",2,"C","C"]})");
    ASSERT_TRUE(table);
    // Asked from several threads at once, the look-up is made once.
    std::vector<std::shared_ptr<const IndexNames>> seen(4);
    {
        // The threads join when this vector goes at the end of the block, so each slot of seen is
        // written before it is read. Every thread has a slot to itself and needs no lock for it.
        std::vector<std::jthread> threads;
        for (auto& names : seen)
            threads.emplace_back([&table, &names] { names = table->Names(); });
    }
    for (const auto& names : seen)
        EXPECT_EQ(names, seen[0]);
    const IndexNames& names = *seen[0];
    ASSERT_EQ(names.Count(), 6u);
    // These are positions in file order: "D" at 2 is Water again and leads back to 0, "G" at 5 is
    // Fire and leads to 1. "E" has a null name, which counts as the name "".
    const std::size_t firsts[] = {0, 1, 0, 3, 4, 1};
    for (std::size_t i = 0; i < names.Count(); ++i) {
        EXPECT_EQ(names.At(i), table->NameAt(i));
        EXPECT_EQ(names.FirstWithSameName(i), firsts[i]) << i;
    }
    struct Case {
        const char* name;
        std::optional<std::size_t> first;
    };
    // Names match whole and by case, so neither "water" nor the beginning "Wate" finds Water.
    const Case cases[] = {
        {"Water", 0},           {"Fire", 1},          {"Steam", 4}, {"", 3}, {"water", std::nullopt},
        {"Wate", std::nullopt}, {"Mud", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(names.FirstWithName(c.name), c.first) << c.name;
}

// An index of count elements "B" onward in file order, spread over many slices of the parser.
std::string RunIndex(std::size_t count, std::size_t emojiKinds, std::size_t badAt = SIZE_MAX) {
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string key = KeyFromNumber(static_cast<std::uint32_t>(i + 1));
        // At i = 10, 10 % 7 is 3 and the parent is "AB", which has no packed form; at i = 9 it is
        // key number 4, "E".
        const std::string parent = i % 7 == 3 ? "AB" : KeyFromNumber(static_cast<std::uint32_t>(i / 2));
        // Null is tested before -4. Both rules meet at i = 71 (71 % 11 = 5 and 71 % 13 = 6), which
        // gives null, so a test that works out the expected cost must keep this order.
        const std::string cost = i % 11 == 5 ? "null" : i % 13 == 6 ? "-4" : std::to_string(i % 400);
        // The row at badAt gets a text where its cost belongs; i does not reach the default
        // SIZE_MAX, so by default no row is bad.
        text += (i ? ",\"" : "\"") + key + "\":[\"e" + std::to_string(i % emojiKinds) + "\",\"Name " +
                std::to_string(i) + "\"," + (i == badAt ? "\"x\"" : cost) + ",\"" + parent + "\",\"\"]";
    }
    return text + "}";
}

TEST(IndexTable, LargeIndexReadsEveryRowInPlace) {
    // Many slices, keys in a run (no key column), costs and parents that do not fit the compact
    // rows, and more emoji than 16-bit numbers hold.
    for (const std::size_t kinds : {std::size_t{37}, std::size_t{70000}}) {
        const std::size_t count = 70000;
        std::string error;
        const auto table = ParseIndex(RunIndex(count, kinds), &error);
        ASSERT_TRUE(table) << error;
        ASSERT_EQ(table->Count(), count);
        // Reads the first 1000 rows one by one, then every 997th. 997 shares no factor with 7, 11
        // or 13, so the samples move through all cases of the patterns in RunIndex instead of
        // settling on one.
        for (std::size_t i = 0; i < count; i += i < 1000 ? 1 : 997) {
            const ElementView e = table->At(i);
            const std::string key = KeyFromNumber(static_cast<std::uint32_t>(i + 1));
            ASSERT_EQ(e.key.Text(), key);
            EXPECT_EQ(e.emoji, "e" + std::to_string(i % kinds));
            EXPECT_EQ(e.name, "Name " + std::to_string(i));
            const std::optional<std::int32_t> cost =
                i % 11 == 5
                    ? std::nullopt
                    : std::optional<std::int32_t>(i % 13 == 6 ? -4 : static_cast<std::int32_t>(i % 400));
            EXPECT_EQ(e.cost, cost) << key;
            EXPECT_EQ(e.r1.Text(), i % 7 == 3 ? "AB" : KeyFromNumber(static_cast<std::uint32_t>(i / 2)));
            EXPECT_TRUE(e.r2.Empty());
            EXPECT_EQ(table->PositionOf(key), i);
        }
        // The keys run from number 1 to count, so "A" lies just before them and count + 1 just
        // after. "AB" has a number inside the run but another text, and a look-up by number alone
        // would find it.
        EXPECT_FALSE(table->Contains("A"));
        EXPECT_FALSE(table->Contains("AB"));
        EXPECT_FALSE(table->Contains(KeyFromNumber(count + 1)));
        EXPECT_EQ(table->LastChunk(), static_cast<std::int32_t>(count / 100));
    }
    // One bad entry far into the file fails it all, and says which.
    std::string error;
    EXPECT_FALSE(ParseIndex(RunIndex(70000, 37, 65432), &error));
    // Row 65432 holds key number 65433, because keys start at 1 and rows at 0.
    EXPECT_NE(error.find(KeyFromNumber(65433)), std::string::npos) << error;
}

TEST(IndexTable, LoadsAFileLikeItParsesText) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("el-index-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string text = RunIndex(30000, 37);
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before Load opens it.
    std::ofstream(folder / "index.json", std::ios::binary) << text;
    std::string error;
    const auto loaded = IndexTable::Load(folder / "index.json", &error);
    const auto parsed = ParseIndex(text);
    ASSERT_TRUE(loaded && parsed) << error;
    ASSERT_EQ(loaded->Count(), parsed->Count());
    for (std::size_t i = 0; i < loaded->Count(); i += 101)
        EXPECT_EQ(loaded->At(i).ToData(), parsed->At(i).ToData());
    // A missing file, an empty one and a folder are no index.
    std::ofstream(folder / "empty.json").close();
    for (const char* name : {"missing.json", "empty.json", "."}) {
        // Cleared for each name, or a message left by the one before would satisfy the check.
        error.clear();
        EXPECT_FALSE(IndexTable::Load(folder / name, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    std::filesystem::remove_all(folder);
}

TEST(IndexTable, AnyBadEntryFailsTheWholeIndex) {
    struct Case {
        const char* what;
        const char* text;
    };
    // Each text breaks one rule. 1e12 is valid JSON but too large for a 32-bit cost, and a
    // repeated key is an error here, whereas a chunk lets the later member win.
    const Case cases[] = {
        {"not JSON", R"({"B":["a","b",1,"",""])"},
        {"not an object", R"([["a","b",1,"",""]])"},
        {"value not an array", R"({"B":"Water"})"},
        {"four items", R"({"B":["a","b",1,""]})"},
        {"cost a text", R"({"B":["a","b","1","",""]})"},
        {"cost out of range", R"({"B":["a","b",1e12,"",""]})"},
        {"name a number", R"({"B":["a",5,1,"",""]})"},
        {"key outside the alphabet", R"({"B?":["a","b",1,"",""]})"},
        {"parent outside the alphabet", R"({"B":["a","b",1,"x y",""]})"},
        {"key given twice", R"({"B":["a","b",1,"",""],"B":["c","d",1,"",""]})"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseIndex(c.text, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(ElementDataConverter, WritingIsNotImplemented) {
    std::string error;
    EXPECT_FALSE(ElementDataConverter::Write(ElementData{}, &error));
    EXPECT_EQ(error, "not implemented");
}

// The reader ends with this call while the chunk lives on, so a chunk must not depend on its
// reader. A failure shows as nullopt, without a reason.
std::optional<Chunk> ParseChunk(std::string_view text) {
    json::Reader reader;
    return Chunk::Parse(json::PaddedText::Copy(text), reader);
}

// The result of Parse is used unchecked, so the text has to be a valid key. "" is one and gives
// the empty key.
ElementKey K(std::string_view text) {
    return *ElementKey::Parse(text);
}

TEST(Chunk, SplitsValuesInOrder) {
    // Inside a value ":2" separates entries and ":1" separates partner from result: "C:1F:2D:1G"
    // means C gives F, then D gives G. In "F", the entry "Q" has no result, and "R:1S:1T" has one
    // item too many.
    const auto chunk =
        ParseChunk(R"({"B":"","C":"C:1F","D":"C:1F:2D:1G","E":"B:1H:2B:1J","F":"Q:2R:1S:1T"})");
    ASSERT_TRUE(chunk);
    EXPECT_TRUE(chunk->Find(K("B"))->to.empty());
    ASSERT_EQ(chunk->Find(K("C"))->to.size(), 1u);
    const auto d = chunk->Find(K("D"))->to;
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].partner, K("C"));
    EXPECT_EQ(d[0].result, K("F"));
    EXPECT_EQ(d[1].partner, K("D"));
    EXPECT_EQ(d[1].result, K("G"));

    EXPECT_EQ(chunk->Lookup(K("D"), K("D")), K("G"));
    EXPECT_EQ(chunk->Lookup(K("E"), K("B")), K("H"));  // the first entry of a partner wins
    EXPECT_EQ(chunk->Lookup(K("D"), K("B")), std::nullopt);
    // "B" is a member with an empty list and "Z" is no member at all; Lookup answers both alike.
    EXPECT_EQ(chunk->Lookup(K("B"), K("C")), std::nullopt);
    EXPECT_EQ(chunk->Lookup(K("Z"), K("C")), std::nullopt);  // no member: a miss
    EXPECT_EQ(chunk->Lookup(K("F"), K("Q")), std::nullopt);  // an entry without a result
    EXPECT_EQ(chunk->Lookup(K("F"), K("R")), K("S"));        // items past the second are not read
}

TEST(Chunk, PrefixedValuesAreReadAfterTheirFirstMark) {
    json::Reader reader;
    std::string error;
    // Everything up to the first ":3" is dropped: "v1:3C:1F:2D:1G" is read as "C:1F:2D:1G", and
    // "x:3" as "", a member without entries.
    const auto chunk = Chunk::ParsePrefixed(
        json::PaddedText::Copy(R"({"B":"v1:3C:1F:2D:1G","C":"x:3","D":"a:3b:3C:1H"})"), reader, &error);
    ASSERT_TRUE(chunk) << error;
    EXPECT_EQ(chunk->Lookup(K("B"), K("C")), K("F"));
    EXPECT_EQ(chunk->Lookup(K("B"), K("D")), K("G"));
    EXPECT_TRUE(chunk->Find(K("C"))->to.empty());
    // Only the first mark ends the prefix: "b:3C:1H" is the value, whose first entry has no key.
    EXPECT_EQ(chunk->Lookup(K("D"), K("C")), std::nullopt);
    // One value without the mark fails the whole parse, and the error has to name the mark.
    EXPECT_FALSE(Chunk::ParsePrefixed(json::PaddedText::Copy(R"({"B":"C:1F"})"), reader, &error));
    EXPECT_NE(error.find(":3"), std::string::npos) << error;
    // The game's own reader takes the text as it is.
    EXPECT_EQ(ParseChunk(R"({"B":"v1:3C:1F"})")->Lookup(K("B"), K("C")), std::nullopt);
}

TEST(FlatTextObject, SplitsAtCommasAndFirstColonsAndDropsQuotes) {
    using Map = std::map<std::string, std::string, std::less<>>;
    // A piece without a colon, such as "junk", is dropped, and of two pieces with the same name
    // the later stays. Empty text gives an empty map, not an error.
    EXPECT_EQ(ParseFlatTextObject(R"({"B":"C:1F:2D:1G","C":""})"), (Map{{"B", "C:1F:2D:1G"}, {"C", ""}}));
    EXPECT_EQ(ParseFlatTextObject("{}"), Map{});
    EXPECT_EQ(ParseFlatTextObject(""), Map{});
    EXPECT_EQ(ParseFlatTextObject(R"({"a":"1","junk","a":"2"})"), (Map{{"a", "2"}}));
    // What it cannot read: a comma inside a text splits it, and quotes are lost.
    EXPECT_EQ(ParseFlatTextObject(R"({"k":"x,y"})"), (Map{{"k", "x"}}));
    // The quotes go but the backslashes stay, so the escaped word keeps a backslash on either
    // side.
    EXPECT_EQ(ParseFlatTextObject(R"({"q":"say \"hi\""})"), (Map{{"q", "say \\hi\\"}}));
}

TEST(Chunk, LaterMemberOfTheSameKeyWins) {
    const auto chunk = ParseChunk(R"({"B":"C:1F","C":"","B":"C:1G"})");
    ASSERT_TRUE(chunk);
    // Two members, not three: the second "B" replaces the first together with its result F.
    EXPECT_EQ(chunk->ElementCount(), 2u);
    EXPECT_EQ(chunk->Lookup(K("B"), K("C")), K("G"));
}

TEST(Chunk, KeysThatDoNotPackKeepTheirTexts) {
    // One chunk in each layout: a run of keys with 3-byte entries, a run whose entries need full
    // codes, and members spread too far apart for a run.
    struct Case {
        const char* what;
        const char* text;
    };
    // "BA", "BB" and "BC" are the numbers 64 to 66 and form a run. "===9" still packs into three
    // bytes; "AB" and "====" do not, which is what makes the second text need full codes. In the
    // third those two are member keys, with the numbers 1 and 16777215.
    const Case cases[] = {
        {"packed run", R"({"BA":"C:1F:2===9:1B","BC":"","BB":"BA:1Bk"})"},
        {"wide run", R"({"BA":"C:1F:2===9:1B","BC":"AB:1====","BB":"BA:1Bk:2:1G"})"},
        {"spread keys", R"({"BA":"C:1F:2===9:1B","====":"AB:1B","BB":"BA:1Bk","AB":"C:1===-"})"},
    };
    for (const auto& c : cases) {
        const auto chunk = ParseChunk(c.text);
        ASSERT_TRUE(chunk) << c.what;
        EXPECT_EQ(chunk->Lookup(K("BA"), K("C")), K("F")) << c.what;
        EXPECT_EQ(chunk->Lookup(K("BA"), K("===9")), K("B")) << c.what;
        EXPECT_EQ(chunk->Lookup(K("BB"), K("BA")), K("Bk")) << c.what;
        EXPECT_EQ(chunk->Lookup(K("BB"), K("C")), std::nullopt) << c.what;
        EXPECT_EQ(chunk->Lookup(K("BD"), K("C")), std::nullopt) << c.what;  // past the run
        EXPECT_EQ(chunk->Lookup(K("AB"), K("A")), std::nullopt) << c.what;
        // In the spread text "AB" is a member and shares the number 1 with "B", so matching by
        // number would find it here.
        EXPECT_FALSE(chunk->Find(K("B"))) << c.what;
        EXPECT_FALSE(chunk->Find(K(""))) << c.what;
    }
    const auto wide = ParseChunk(cases[1].text);
    EXPECT_EQ(wide->Lookup(K("BC"), K("AB")), K("===="));
    EXPECT_EQ(wide->Lookup(K("BC"), K("B")), std::nullopt);  // "AB" is not "B"
    // The entry ":1G" has an empty partner, and the empty key finds it like any other.
    EXPECT_EQ(wide->Lookup(K("BB"), K("")), K("G"));
    EXPECT_TRUE(wide->Find(K("BC"))->to.size() == 1u);
    const auto spread = ParseChunk(cases[2].text);
    EXPECT_EQ(spread->ElementCount(), 4u);
    EXPECT_EQ(spread->Lookup(K("===="), K("AB")), K("B"));
    EXPECT_EQ(spread->Lookup(K("AB"), K("C")), K("===-"));
    EXPECT_EQ(spread->Lookup(K("AB"), K("B")), std::nullopt);
}

TEST(Chunk, ValuesThatAreNotTextsFailTheChunk) {
    // The last text lacks its closing brace. A value of the wrong type costs the whole chunk,
    // whereas an entry without a usable key or result just ends as a miss.
    for (const char* text :
         {R"({"B":1})", R"({"B":["C:1F"]})", R"({"B":null})", R"(["B"])", R"({"B":"C:1F")"}) {
        EXPECT_FALSE(ParseChunk(text)) << text;
    }
}

TEST(ChunkTable, NamesAndPublishing) {
    // "Bk" belongs to chunk 1 by its number, yet the table takes it under 17: it does not compare
    // keys with chunk numbers, so whoever publishes has to get the number right.
    ChunkTable table(20);
    auto chunk = ParseChunk(R"({"Bk":"B:1C"})");
    ASSERT_TRUE(chunk);
    EXPECT_EQ(table.State(17), ChunkState::Waiting);
    EXPECT_TRUE(table.Publish(17, std::make_unique<const Chunk>(std::move(*chunk))));
    EXPECT_TRUE(table.Contains("chunk-17"));
    // The name has to match exactly: a leading zero, a missing number or a trailing letter is
    // refused. "chunk-1" is well formed, but its chunk has not been published.
    EXPECT_FALSE(table.Contains("chunk-017"));
    EXPECT_FALSE(table.Contains("chunk-1"));
    EXPECT_FALSE(table.Contains("chunk-"));
    EXPECT_FALSE(table.Contains("chunk-17x"));
    EXPECT_EQ(table.State(17), ChunkState::Published);
    const Chunk* first = table.Find(17);
    // A second Publish is refused and the first chunk stays at its address, so a late duplicate
    // does not change what a pointer from Find refers to.
    EXPECT_FALSE(table.Publish(17, std::make_unique<const Chunk>(*ParseChunk("{}"))));
    EXPECT_EQ(table.Find(17), first);  // never replaced
    // Published is final: MarkFailed changes a waiting chunk, not one that readers may already be
    // using.
    table.MarkFailed(17);
    EXPECT_EQ(table.State(17), ChunkState::Published);
    table.MarkFailed(3);
    EXPECT_EQ(table.State(3), ChunkState::Failed);
    // 25 is past the table's 20 chunks and gives null.
    EXPECT_EQ(table.Find(25), nullptr);
    EXPECT_EQ(ChunkTable::Name(17), "chunk-17");
}

}  // namespace
}  // namespace el
