#pragma once
#include "tests/support/temp_folder.h"
// The small recipe fixture packed the way the game ships it, with whatever damage a test needs.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "crafting/data/recipe_store.h"
#include "tests/crafting/data/memory_cache.h"
#include "tests/support/files.h"

namespace el::test {

std::filesystem::path FixtureDir();

// Entry name ("data/chunks/chunk-1.json") to new content, or nullopt to leave the entry out.
using FixtureChanges = std::map<std::string, std::optional<std::string>>;
void WriteFixtureArchive(const std::filesystem::path& archive, const FixtureChanges& changes = {});

}  // namespace el::test
