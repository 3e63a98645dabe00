// The raw recipe list (data.json, written by the recipe maker): read it as the chunk builder does
// and encode every element's chunk value, without writing files.
#include "fuzz/fuzz_input.h"
#include "tools/chunk_builder/chunk_generator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    el::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using el::tools::ChunkGenerator;
    std::string records;
    std::string error;
    const auto index =
        ChunkGenerator::ReadRawList(el::json::PaddedText::Copy(el::fuzz::Text(data, size)), records, &error);
    if (!index)
        return 0;
    el::tools::Data built;
    if (!ChunkGenerator::GenerateData(*index, records, built, &error))
        return 0;
    std::string value;
    for (const auto position : built.order) {
        value.clear();
        (void)ChunkGenerator::EncodeElement(position, built.items[position], *index, value, &error);
        (void)ChunkGenerator::GetChunk(index->At(position).key.Text());
    }
    return 0;
}
