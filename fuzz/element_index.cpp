// The element index (index.json in the recipe archive): parse, then read every row back.
#include "crafting/data/index_table.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    el::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = el::json::PaddedText::Copy(el::fuzz::Text(data, size));
    std::string error;
    const auto table = el::IndexTable::Parse(text, &error);
    el::fuzz::Check(table.has_value() || !error.empty());

    // The big index is cut into slices of 64 KiB; tiny slices put the cuts everywhere in a small one.
    static el::json::Reader reader;
    std::size_t members = 0;
    const bool sliced = reader.ParseObjectInSlices(
        text,
        [&](std::string_view, el::json::Value& value) {
            ++members;
            return el::ElementDataConverter::Read(value).has_value();
        },
        1 + size % 61);
    if (!table)
        return 0;
    // An index that parses whole parses in any slices, member for member.
    el::fuzz::Check(sliced && members == table->Count());
    for (std::size_t i = 0; i < table->Count(); ++i) {
        const el::ElementView row = table->At(i);
        // Keys are unique, so every row is found where it is.
        el::fuzz::Check(table->PositionOf(row.key) == i);
        (void)row.ToData();
        (void)table->Find(row.r1);
        (void)table->Find(row.r2);
    }
    (void)table->MemoryBytes();
    return 0;
}
