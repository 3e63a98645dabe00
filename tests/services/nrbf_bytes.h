#pragma once
// Builds binary object streams byte by byte, record by record as the published format lays them
// out, for the settings-file tests and the fuzzer's seeds.
#include <cstdint>
#include <string>
#include <vector>

namespace el::test {

class NrbfBytes {
public:
    using Bytes = std::vector<std::uint8_t>;

    NrbfBytes& U8(std::uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    NrbfBytes& I32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    // A length-prefixed string: 7-bit groups, low first, the high bit saying more follow.
    NrbfBytes& Lps(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            bytes.push_back(n ? (b | 0x80) : b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    NrbfBytes& Header(std::int32_t rootId, std::int32_t major = 1, std::int32_t minor = 0) {
        return U8(0).I32(rootId).I32(-1).I32(major).I32(minor);
    }
    NrbfBytes& Library(
        std::int32_t id,
        const std::string& name = "Quorvan, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null") {
        return U8(12).I32(id).Lps(name);
    }
    // ClassWithMembersAndTypes of the three settings members in the given order of names.
    NrbfBytes& SettingsClass(std::int32_t objectId, std::int32_t libraryId,
                             const std::vector<std::string>& order = {"notificationTitle", "notificationDesc",
                                                                      "isInternetConnectionRequired"},
                             const std::string& className = "Quorvan.QuorGameConfig") {
        U8(5).I32(objectId).Lps(className).I32(static_cast<std::int32_t>(order.size()));
        for (auto& n : order)
            Lps(n);
        for (auto& n : order)
            U8(n == "isInternetConnectionRequired" ? 0 : 1);  // Primitive or String
        for (auto& n : order)
            if (n == "isInternetConnectionRequired")
                U8(1);  // Boolean
        return I32(libraryId);
    }
    NrbfBytes& String(std::int32_t id, const std::string& value) { return U8(6).I32(id).Lps(value); }
    NrbfBytes& Reference(std::int32_t id) { return U8(9).I32(id); }
    NrbfBytes& Null() { return U8(10); }
    NrbfBytes& End() { return U8(11); }

    Bytes bytes;
};

// The stream a default writer emits for the record with its default values.
inline NrbfBytes::Bytes DefaultSettingsStream(bool flag = false) {
    NrbfBytes b;
    b.Header(1)
        .Library(2)
        .SettingsClass(1, 2)
        .String(3, "We miss you, hero")
        .String(4, "Come back and fight!!");
    b.U8(flag ? 1 : 0).End();
    return b.bytes;
}

}  // namespace el::test
