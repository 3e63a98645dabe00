// The settings file's reader on streams built byte by byte: the shapes a writer emits for the
// one settings record, other records, and damage of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "services/client/game_utils.h"
#include "services/client/nrbf_settings_reader.h"
#include "tests/services/nrbf_bytes.h"
#include "tests/support/temp_folder.h"

namespace el {
namespace {

using Kind = NrbfSettingsRead::Kind;
using test::NrbfBytes;

// Each case is a whole stream with the three fields it must yield. Header gives the id of the root
// object, Library declares a library id, and SettingsClass writes the class record with its own id
// and its library's id; the member values follow, then the end record.
TEST(NrbfSettingsReader, ReadsTheShapesOfTheSettingsRecord) {
    // 200 characters is past 127, the most one length byte can carry at seven bits a byte, so this
    // text's length takes two bytes.
    const std::string longDesc(200, 'd');
    struct Case {
        const char* name;
        NrbfBytes::Bytes bytes;
        QuorGameConfig expected;
    };
    NrbfBytes nonAscii;
    nonAscii.Header(1).Library(2).SettingsClass(1, 2).String(3, "Chào bạn 👋").String(4, longDesc).U8(1).End();
    NrbfBytes shared;
    // Reference(3) stands in the description's place and points back at the string with id 3, so
    // both fields read "Same".
    shared.Header(1).Library(2).SettingsClass(1, 2).String(3, "Same").Reference(3).U8(0).End();
    NrbfBytes nullDesc;
    // A null string reads as an empty one. The flag byte is 7 here and must still read as true.
    nullDesc.Header(1).Library(2).SettingsClass(1, 2).String(3, "Title").Null().U8(7).End();
    // Hand-numbered ids and members in another order: values follow the names, not the places.
    NrbfBytes reordered;
    // The values are written as flag, description, title. A reader that took them by place would
    // look for a string where the flag byte stands.
    reordered.Header(7)
        .Library(12)
        .SettingsClass(7, 12, {"isInternetConnectionRequired", "notificationDesc", "notificationTitle"})
        .U8(1)
        .String(21, "Desc first")
        .String(20, "Title last")
        .End();
    // A library record may come between the values; bytes after the end are not read.
    NrbfBytes libraryBetween;
    libraryBetween.Header(1)
        .Library(2)
        .SettingsClass(1, 2)
        .Library(5)
        .String(3, "A")
        .String(4, "B")
        .U8(0)
        .End()
        .U8(0xFF);

    const Case cases[] = {
        {"defaults", test::DefaultSettingsStream(), {"We miss you, hero", "Come back and fight!!", false}},
        {"non-ascii and a two-byte length", nonAscii.bytes, {"Chào bạn 👋", longDesc, true}},
        {"a shared string", shared.bytes, {"Same", "Same", false}},
        {"a null string", nullDesc.bytes, {"Title", "", true}},
        {"members reordered", reordered.bytes, {"Title last", "Desc first", true}},
        {"a library between values", libraryBetween.bytes, {"A", "B", false}},
    };
    for (const Case& c : cases) {
        NrbfSettingsRead read = ReadNrbfSettings(c.bytes);
        // Kind is asserted before the fields are compared, since a stream that did not read Ok has
        // no settings to compare; the reader's own error text goes into the message.
        ASSERT_EQ(read.kind, Kind::Ok) << c.name << ": " << read.error;
        EXPECT_EQ(read.config.notificationTitle, c.expected.notificationTitle) << c.name;
        EXPECT_EQ(read.config.notificationDesc, c.expected.notificationDesc) << c.name;
        EXPECT_EQ(read.config.isInternetConnectionRequired, c.expected.isInternetConnectionRequired)
            << c.name;
    }
    // A two-byte length prefix really was written for the 200-byte text.
    const std::vector<std::uint8_t> prefix{0x06, 0x04, 0x00, 0x00, 0x00, 0xC8, 0x01};
    // This checks the input, not the reader: if the builder wrote the length another way, the long
    // text's case would no longer cover a two-byte prefix.
    EXPECT_NE(std::search(nonAscii.bytes.begin(), nonAscii.bytes.end(), prefix.begin(), prefix.end()),
              nonAscii.bytes.end());
}

// OtherType is kept apart from Broken: these streams are well formed, but their root object is not
// the settings record. An error text is still expected.
TEST(NrbfSettingsReader, AnotherRecordIsNoSettings) {
    NrbfBytes otherClass;
    // Member names and library are the usual ones, so the class name alone decides the result.
    otherClass.Header(1).Library(2).SettingsClass(
        1, 2, {"notificationTitle", "notificationDesc", "isInternetConnectionRequired"}, "Quorvan.Other");
    otherClass.String(3, "x").String(4, "y").U8(0).End();
    NrbfBytes bareString;
    bareString.Header(1).String(1, "hello").End();
    NrbfBytes untypedClass;  // ClassWithMembers: names without types
    // The class carries the settings record's own name, so the name is not enough either: the
    // record must also state its members' types. This one lists no members and ends with library
    // 2.
    untypedClass.Header(1).Library(2).U8(3).I32(1).Lps("Quorvan.QuorGameConfig").I32(0).I32(2).End();
    NrbfBytes array;
    array.Header(1).U8(17).I32(1).I32(0).End();
    // std::pair deduces a plain const char* from each literal, so the four elements share one type
    // although the literals differ in length; the braced list needs that.
    for (auto& [name, bytes] :
         {std::pair{"other class", otherClass.bytes}, std::pair{"bare string", bareString.bytes},
          std::pair{"class without types", untypedClass.bytes}, std::pair{"string array", array.bytes}}) {
        NrbfSettingsRead read = ReadNrbfSettings(bytes);
        EXPECT_EQ(read.kind, Kind::OtherType) << name << ": " << read.error;
        EXPECT_FALSE(read.error.empty()) << name;
    }
}

TEST(NrbfSettingsReader, RefusesDamagedStreams) {
    const NrbfBytes::Bytes good = test::DefaultSettingsStream();
    // Cut at every length short of the end record.
    for (std::size_t n = 0; n < good.size(); ++n) {
        NrbfBytes::Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(ReadNrbfSettings(cut).kind, Kind::Broken) << "cut at " << n;
    }

    // Writes the valid start up to the class record and leaves the member values to the tail, so
    // what the tail writes is the only damage.
    auto settingsWith = [](auto&& tail) {
        NrbfBytes b;
        b.Header(1).Library(2).SettingsClass(1, 2);
        tail(b);
        return b.bytes;
    };
    NrbfBytes major2;
    major2.Header(1, 2).Library(2).SettingsClass(1, 2).String(3, "a").String(4, "b").U8(0).End();
    NrbfBytes longVarint;
    // The class name's length is five bytes that each ask for another and add nothing, then a 1
    // that would land on bit 35. A 31-bit length never needs a sixth byte.
    longVarint.Header(1).Library(2).U8(5).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x01);
    NrbfBytes pastEnd;
    // The length promises 127 bytes of class name and a single one follows.
    pastEnd.Header(1).Library(2).U8(5).I32(1).U8(0x7F).U8('Q');
    NrbfBytes hugeCount;
    // No member names follow the count. A reader that made room for them before checking would ask
    // for over two billion entries.
    hugeCount.Header(1).Library(2).U8(5).I32(1).Lps("Quorvan.QuorGameConfig").I32(0x7FFFFFFF);
    NrbfBytes undeclaredLibrary;
    // The class names library 9 while only library 2 was declared.
    undeclaredLibrary.Header(1).Library(2).SettingsClass(1, 9).String(3, "a").String(4, "b").U8(0).End();
    NrbfBytes rootMismatch;
    // The header says the root is object 5, but the class has id 1 and the strings 3 and 4.
    rootMismatch.Header(5).Library(2).SettingsClass(1, 2).String(3, "a").String(4, "b").U8(0).End();
    NrbfBytes repeatedId;
    repeatedId.Header(1).Library(2).SettingsClass(1, 2).String(3, "a").String(3, "b").U8(0).End();
    NrbfBytes unknownRecord;
    unknownRecord.Header(1).U8(42);
    NrbfBytes noHeader;
    noHeader.Library(2).SettingsClass(1, 2).String(3, "a").String(4, "b").U8(0).End();
    NrbfBytes missingMember;
    // Two names and two matching values: the stream agrees with itself and lacks only the
    // description.
    missingMember.Header(1)
        .Library(2)
        .SettingsClass(1, 2, {"notificationTitle", "isInternetConnectionRequired"})
        .String(3, "a")
        .U8(0)
        .End();
    NrbfBytes extraMember;
    extraMember.Header(1).Library(2).U8(5).I32(1).Lps("Quorvan.QuorGameConfig").I32(4);
    for (const char* n : {"notificationTitle", "notificationDesc", "isInternetConnectionRequired", "extra"})
        extraMember.Lps(n);
    // One type byte for each of the four names in order, then one more byte that the flag's type
    // calls for, then library 2.
    extraMember.U8(1).U8(1).U8(0).U8(1).U8(1).I32(2);
    NrbfBytes wrongFlagType;  // the flag as a string member
    wrongFlagType.Header(1).Library(2).U8(5).I32(1).Lps("Quorvan.QuorGameConfig").I32(3);
    for (const char* n : {"notificationTitle", "notificationDesc", "isInternetConnectionRequired"})
        wrongFlagType.Lps(n);
    // With all three members typed as strings no further type byte comes before the library id,
    // and the flag's value is the text "true". The stream is consistent; only the declared type is
    // not the expected one.
    wrongFlagType.U8(1).U8(1).U8(1).I32(2).String(3, "a").String(4, "b").String(5, "true").End();

    // Of the cases built in place, "no end record" has byte 6, which opens a string record, where
    // the end should be, and the last one is a single byte longer than the cap.
    const std::pair<const char*, NrbfBytes::Bytes> cases[] = {
        {"version 2.0", major2.bytes},
        {"a five-byte length over 31 bits", longVarint.bytes},
        {"a length past the end", pastEnd.bytes},
        {"a member count of 2^31-1", hugeCount.bytes},
        {"a class of an undeclared library", undeclaredLibrary.bytes},
        {"a root id naming nothing", rootMismatch.bytes},
        {"an object id twice", repeatedId.bytes},
        {"an unknown record", unknownRecord.bytes},
        {"no header", noHeader.bytes},
        {"a missing member", missingMember.bytes},
        {"an extra member", extraMember.bytes},
        {"the flag typed as a string", wrongFlagType.bytes},
        {"a forward reference",
         settingsWith([](NrbfBytes& b) { b.Reference(4).String(4, "b").U8(0).End(); })},
        {"a value that is no string",
         settingsWith([](NrbfBytes& b) { b.U8(8).U8(1).U8(1).String(4, "b").U8(0).End(); })},
        {"no end record", settingsWith([](NrbfBytes& b) { b.String(3, "a").String(4, "b").U8(0).U8(6); })},
        {"over the size cap", NrbfBytes::Bytes(kNrbfSettingsMaxBytes + 1, 0)},
    };
    for (const auto& [name, bytes] : cases) {
        NrbfSettingsRead read = ReadNrbfSettings(bytes);
        EXPECT_EQ(read.kind, Kind::Broken) << name;
        EXPECT_FALSE(read.error.empty()) << name;
    }
}

TEST(NrbfSettingsReader, MalformedUtf8ReadsAsReplacementCharacters) {
    NrbfBytes b;
    // The literal is split after \xFF because a hex escape takes every hex digit that follows, and
    // "b" is one.
    b.Header(1)
        .Library(2)
        .SettingsClass(1, 2)
        .String(3, std::string("a\xFF"
                               "b"))
        .String(4, "ok")
        .U8(0)
        .End();
    NrbfSettingsRead read = ReadNrbfSettings(b.bytes);
    ASSERT_EQ(read.kind, Kind::Ok) << read.error;
    // The single bad byte becomes U+FFFD, which is EF BF BD in UTF-8; the letters on both sides
    // stay.
    EXPECT_EQ(read.config.notificationTitle,
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
}  // namespace el

namespace el {
namespace {

TEST(NrbfSettingsWriter, WritesWhatTheFormatsWriterWritesAndReadsBack) {
    // Byte for byte the stream assembled by hand from the format for the defaults.
    EXPECT_EQ(WriteNrbfSettings(QuorGameConfig{}), test::DefaultSettingsStream());
    test::TempFolder dir;
    // All three values differ from the defaults, so a load that fell back to defaults would fail
    // here. The length 300 is written as AC 02: 44 + 2 * 128.
    QuorGameConfig written{"Chào 👋", std::string(300, 'x'), true};
    ASSERT_TRUE(GameUtils::SaveSDKSettings(dir.Path(), written));
    auto read = GameUtils::LoadSDKSettings(dir.Path(), dir.Path());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->notificationTitle, written.notificationTitle);
    EXPECT_EQ(read->notificationDesc, written.notificationDesc);
    EXPECT_TRUE(read->isInternetConnectionRequired);
    // A folder that does not exist: refused, nothing half-written.
    EXPECT_FALSE(GameUtils::SaveSDKSettings(dir / "missing", written));
}

}  // namespace
}  // namespace el
