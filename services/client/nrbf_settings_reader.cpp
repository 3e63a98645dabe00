/*
 * Decodes a settings record from a byte buffer and encodes one in the same layout.
 * ReadNrbfSettings applies the size cap, then Reader::Run walks the stream once, front to back,
 * through a Cursor, collecting the library ids, object ids and strings that later records are
 * checked against. Malformed input is thrown as Broken from wherever it is found and caught in
 * ReadNrbfSettings, so the caller gets a result value instead. WriteNrbfSettings emits one fixed
 * order of records that Run accepts.
 */
#include "services/client/nrbf_settings_reader.h"

#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/utf8.h"

namespace el {
namespace {

// Record type bytes of the binary object stream.
enum Record : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
    kMethodCall = 21,
    kMethodReturn = 22,
};

// Member type bytes of a class record.
enum BinaryType : std::uint8_t {
    kPrimitive = 0,
    kString = 1,
    kObject = 2,
    kSystemClass = 3,
    kClass = 4,
    kObjectArray = 5,
    kStringArray = 6,
    kPrimitiveArray = 7,
};
constexpr std::uint8_t kPrimitiveBoolean = 1;
// Checked before the member lists are filled, so a damaged count cannot drive the loops in Run. It
// also covers other classes: one with 16 members can still be reported as OtherType, one with 17
// is Broken.
constexpr std::uint32_t kMaxMembers = 16;
constexpr std::string_view kClassName = "Quorvan.QuorGameConfig";

// Thrown inside this reader only; its text becomes NrbfSettingsRead::error.
struct Broken {
    std::string why;
};

// A forward-only view that does not own the bytes. at_ never passes bytes_.size(), which the
// unsigned subtraction in Left depends on.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Left() const { return bytes_.size() - at_; }
    std::size_t At() const { return at_; }

    std::uint8_t Byte() {
        Need(1);
        return bytes_[at_++];
    }
    // Little-endian, put together in an unsigned value so that shifting into the top bit is well
    // defined; FF FF FF FF comes out as -1.
    std::int32_t Int32() {
        Need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += 4;
        return static_cast<std::int32_t>(v);
    }
    // A length-prefixed string: a 7-bit varint of one to five bytes, then that many UTF-8 bytes.
    std::string String() {
        std::uint32_t length = 0;
        // Each byte adds seven bits, lowest first, and its top bit says that another follows: AC
        // 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
        for (int i = 0;; ++i) {
            std::uint8_t b = Byte();
            if (i == 4) {
                // The fifth byte may only fill bits 28 to 30. The mask refuses higher bits and a
                // further continuation alike, so a length never exceeds 2^31 - 1.
                if ((b & 0xF8) != 0)
                    throw Broken{"String length too long at byte " + std::to_string(at_ - 1)};
                length |= static_cast<std::uint32_t>(b) << 28;
                break;
            }
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0)
                break;
        }
        // Must come before the view and the reserve, so that a huge claimed length is refused
        // without allocating for it.
        if (length > Left())
            throw Broken{"String runs past the end at byte " + std::to_string(at_)};
        std::string_view raw(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        // Malformed sequences read as U+FFFD, as the format's own reader does.
        std::string out;
        // Only a first guess: U+FFFD takes three bytes, so replacing a single bad byte makes the
        // text longer than its source.
        out.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size();)
            utf8::Append(out, utf8::Next(raw, i));
        return out;
    }

private:
    // Compares with what is left instead of adding to at_, so the sum cannot overflow. Callers
    // check before they touch a byte.
    void Need(std::size_t n) const {
        if (Left() < n)
            throw Broken{"Stream ends early at byte " + std::to_string(at_)};
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Tells a stream of some other kind from garbage, which end as OtherType and Broken. The settings'
// own class record and library records are absent because Run and NextRecord deal with them first;
// a null or an end record as root counts as garbage.
bool IsKnownOtherRoot(std::uint8_t record) {
    switch (record) {
        case kClassWithId:
        case kSystemClassWithMembers:
        case kClassWithMembers:
        case kSystemClassWithMembersAndTypes:
        case kObjectString:
        case kBinaryArray:
        case kMemberPrimitiveTyped:
        case kArraySinglePrimitive:
        case kArraySingleObject:
        case kArraySingleString:
        case kMethodCall:
        case kMethodReturn:
            return true;
        default:
            return false;
    }
}

// The values index the three-element seen array in Run, so they must stay 0 to 2.
enum class Member { Title, Desc, Flag };

// State for a single pass. Library ids and object ids are kept apart, so library 2 and object 2
// may both exist; the keys of strings are also in objectIds.
struct Reader {
    Cursor in;
    std::set<std::int32_t> libraries;
    std::set<std::int32_t> objectIds;
    std::unordered_map<std::int32_t, std::string> strings;

    void Library() {
        std::int32_t id = in.Int32();
        if (id <= 0 || !libraries.insert(id).second)
            throw Broken{"Bad or repeated library id: " + std::to_string(id)};
        (void)in.String();  // the assembly's name says nothing we use
    }
    // The root class and the strings share this set, so a string that reuses the root's id is
    // refused.
    void NewObject(std::int32_t id) {
        if (id <= 0 || !objectIds.insert(id).second)
            throw Broken{"Bad or repeated object id: " + std::to_string(id)};
    }
    // The next record byte, with any library records before it taken in.
    std::uint8_t NextRecord() {
        // Ends on any input: each library takes bytes from the cursor, which throws when they run
        // out.
        for (;;) {
            std::uint8_t record = in.Byte();
            if (record != kLibrary)
                return record;
            Library();
        }
    }
    // A string member's value; nothing for a null.
    std::optional<std::string> StringValue() {
        std::uint8_t record = NextRecord();
        switch (record) {
            case kObjectString: {
                std::int32_t id = in.Int32();
                NewObject(id);
                std::string value = in.String();
                // Kept for a later reference: if the title is string 3, "Hi", a description that
                // refers to 3 also reads "Hi".
                strings[id] = value;
                return value;
            }
            case kMemberReference: {
                // Only a string read before: a forward reference would need a second pass for
                // nothing a writer of this record emits.
                std::int32_t id = in.Int32();
                auto found = strings.find(id);
                // The root's own id fails here too, since only strings are entered in the map.
                if (found == strings.end())
                    throw Broken{"Reference to no string read before: " + std::to_string(id)};
                return found->second;
            }
            case kObjectNull:
                return std::nullopt;
            default:
                throw Broken{"Not a string value: record " + std::to_string(record)};
        }
    }

    // Each read starts where the last one stopped, so fields whose value is dropped must still be
    // read, in this order.
    NrbfSettingsRead Run() {
        NrbfSettingsRead result;
        if (in.Byte() != kHeader)
            throw Broken{"No stream header"};
        std::int32_t rootId = in.Int32();
        (void)in.Int32();  // the header id is ignored on read
        std::int32_t major = in.Int32();
        std::int32_t minor = in.Int32();
        if (major != 1 || minor != 0)
            throw Broken{"Unknown stream version: " + std::to_string(major) + "." + std::to_string(minor)};

        std::uint8_t record = NextRecord();
        if (record != kClassWithMembersAndTypes) {
            if (IsKnownOtherRoot(record)) {
                // Returns without reading on, so damage further along does not turn this into
                // Broken.
                result.kind = NrbfSettingsRead::Kind::OtherType;
                result.error = "Root is not the settings class: record " + std::to_string(record);
                return result;
            }
            throw Broken{"Unknown root record: " + std::to_string(record)};
        }
        std::int32_t objectId = in.Int32();
        std::string name = in.String();
        std::int32_t count = in.Int32();
        if (count < 0 || static_cast<std::uint32_t>(count) > kMaxMembers)
            throw Broken{"Member count out of range: " + std::to_string(count)};
        std::vector<std::string> names;
        // The stream groups its data by column: all names, then all types, then the extra type
        // details, hence three loops over the same count.
        for (std::int32_t i = 0; i < count; ++i)
            names.push_back(in.String());
        std::vector<std::uint8_t> types;
        for (std::int32_t i = 0; i < count; ++i)
            types.push_back(in.Byte());
        // Zero stays for members without a primitive code and cannot pass for kPrimitiveBoolean,
        // which is 1.
        std::vector<std::uint8_t> primitive(static_cast<std::size_t>(count), 0);
        // Only some types carry details. Skipping too little or too much here would shift every
        // later read.
        for (std::int32_t i = 0; i < count; ++i) {
            switch (types[i]) {
                case kPrimitive:
                case kPrimitiveArray:
                    primitive[i] = in.Byte();
                    break;
                case kSystemClass:
                    (void)in.String();
                    break;
                case kClass:
                    (void)in.String();
                    (void)in.Int32();
                    break;
                case kString:
                case kObject:
                case kObjectArray:
                case kStringArray:
                    break;
                default:
                    throw Broken{"Unknown member type: " + std::to_string(types[i])};
            }
        }
        std::int32_t libraryId = in.Int32();
        // NextRecord has already taken in the libraries that precede the class, so the id must be
        // known by now.
        if (!libraries.contains(libraryId))
            throw Broken{"Class of an undeclared library: " + std::to_string(libraryId)};
        // Tested after the whole class description, so another class counts as OtherType only if
        // its description is well formed.
        if (name != kClassName) {
            result.kind = NrbfSettingsRead::Kind::OtherType;
            result.error = "Root is another class: " + name;
            return result;
        }
        NewObject(objectId);
        if (objectId != rootId)
            throw Broken{"Root id names no class: " + std::to_string(rootId)};

        // Exactly the three members, mapped by name.
        std::vector<Member> order;
        std::array<bool, 3> seen{};
        for (std::int32_t i = 0; i < count; ++i) {
            // Name and type must both match: a notificationTitle declared as kObject is refused.
            Member member;
            if (names[i] == "notificationTitle" && types[i] == kString)
                member = Member::Title;
            else if (names[i] == "notificationDesc" && types[i] == kString)
                member = Member::Desc;
            else if (names[i] == "isInternetConnectionRequired" && types[i] == kPrimitive &&
                     primitive[i] == kPrimitiveBoolean)
                member = Member::Flag;
            else
                throw Broken{"Unexpected member: " + names[i]};
            // With repeats and unknown names refused, a size of three below proves that each
            // member is present.
            if (seen[static_cast<int>(member)])
                throw Broken{"Member twice: " + names[i]};
            seen[static_cast<int>(member)] = true;
            order.push_back(member);
        }
        if (order.size() != 3)
            throw Broken{"Settings class lacks a member"};

        // Values come in declared order and carry no names, so order alone tells which is which.
        // The flag is a bare byte with no record byte before it, and any non-zero value is true.
        for (Member member : order) {
            if (member == Member::Flag) {
                result.config.isInternetConnectionRequired = in.Byte() != 0;
                continue;
            }
            std::string value = StringValue().value_or("");
            (member == Member::Title ? result.config.notificationTitle : result.config.notificationDesc) =
                std::move(value);
        }
        // Libraries may still stand before the end record. Bytes after it are not looked at.
        if (NextRecord() != kMessageEnd)
            throw Broken{"No end record after the settings"};
        result.kind = NrbfSettingsRead::Kind::Ok;
        return result;
    }
};

}  // namespace

// A buffer of exactly 65536 bytes is still read. The result holds its own strings, so the buffer
// need not outlive the call.
NrbfSettingsRead ReadNrbfSettings(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kNrbfSettingsMaxBytes) {
        NrbfSettingsRead result;
        result.error = "Settings file too large: " + std::to_string(bytes.size()) + " bytes";
        return result;
    }
    Reader reader{Cursor(bytes), {}, {}, {}};
    try {
        return reader.Run();
    } catch (const Broken& broken) {
        // A new result keeps its default kind, Broken, and default settings, so nothing half-read
        // gets out.
        NrbfSettingsRead result;
        result.error = broken.why;
        return result;
    }
}

namespace {

class Writer {
public:
    void U8(std::uint8_t b) { out.push_back(b); }
    void I32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    // The loop body runs at least once, so an empty string still writes its length byte, 0. A
    // length of 200 writes C8 01: the low seven bits, 0x48, with the top bit set, then 1.
    void String(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            auto b = static_cast<std::uint8_t>(n & 0x7F);
            n >>= 7;
            out.push_back(n != 0 ? static_cast<std::uint8_t>(b | 0x80) : b);
        } while (n != 0);
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> out;
};

}  // namespace

// The ids must agree across records or Run rejects the stream: 1 in the header and the class
// record, 2 in the library record and after the member types.
std::vector<std::uint8_t> WriteNrbfSettings(const QuorGameConfig& config) {
    Writer w;
    w.U8(kHeader);
    w.I32(1);
    w.I32(-1);
    w.I32(1);
    w.I32(0);
    w.U8(kLibrary);
    w.I32(2);
    w.String("Quorvan, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    w.U8(kClassWithMembersAndTypes);
    w.I32(1);
    w.String(kClassName);
    // This count governs the names and the types below; the primitive code follows only after all
    // the types.
    w.I32(3);
    w.String("notificationTitle");
    w.String("notificationDesc");
    w.String("isInternetConnectionRequired");
    w.U8(kString);
    w.U8(kString);
    w.U8(kPrimitive);
    w.U8(kPrimitiveBoolean);
    w.I32(2);
    // Values must keep the order of the names above. Each text is written as its own string
    // object, even when both are equal or empty.
    w.U8(kObjectString);
    w.I32(3);
    w.String(config.notificationTitle);
    w.U8(kObjectString);
    w.I32(4);
    w.String(config.notificationDesc);
    w.U8(config.isInternetConnectionRequired ? 1 : 0);
    w.U8(kMessageEnd);
    return w.out;
}

}  // namespace el
