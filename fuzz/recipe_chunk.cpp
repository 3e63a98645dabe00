// One recipe chunk (chunks/chunk-N.json): parse, then look up every key-like run of the text.
#include "crafting/data/chunk.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    el::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static el::json::Reader reader;
    const std::string_view input = el::fuzz::Text(data, size);
    std::string error;
    const auto chunk = el::Chunk::Parse(el::json::PaddedText::Copy(input), reader, &error);
    el::fuzz::Check(chunk.has_value() || !error.empty());
    if (!chunk)
        return 0;
    // Members and partners are runs of key digits in the text; probe each one.
    std::size_t start = 0;
    for (std::size_t i = 0; i <= input.size(); ++i) {
        if (i < input.size() && el::KeyDigit(input[i]) >= 0)
            continue;
        const auto key = el::ElementKey::Parse(input.substr(start, i - start));
        start = i + 1;
        if (!key)
            continue;
        const auto element = chunk->Find(*key);
        if (!element)
            continue;
        for (const el::ChunkEntry entry : element->to) {
            const auto result = chunk->Lookup(*key, entry.partner);
            el::fuzz::Check(!result || result->Valid());
        }
    }
    (void)chunk->MemoryBytes();
    return 0;
}
