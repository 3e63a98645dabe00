/*
 * Turns data.json, an index of elements and a text of recipe records, into chunk files that list
 * for each element what it makes with which partner. Generating runs the stages in order:
 * ReadRawList, GenerateData, then WriteChunks, which calls EncodeElement for each entry. Between
 * stages elements are known by their position in the index, so one and the same IndexTable has to
 * serve all of them. A failing stage returns false or an empty result, fills in the error text if
 * the caller passed one, and ends the run.
 */
#include "tools/chunk_builder/chunk_generator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "platform/core/log.h"
#include "platform/core/utf8.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

namespace el::tools {
namespace fs = std::filesystem;

namespace {

// Next UTF-16 code unit of a UTF-8 text; pending holds the low surrogate of a pair.
std::uint32_t NextUnit(std::string_view s, std::size_t& i, std::uint32_t& pending) {
    // Zero can stand for "nothing pending" because a low surrogate is at least 0xDC00.
    if (pending) {
        const std::uint32_t unit = pending;
        pending = 0;
        return unit;
    }
    std::uint32_t cp = utf8::Next(s, i);
    if (cp >= 0x10000) {
        // For U+1F525 this leaves 0xF525: the upper bits give 0xD83D, returned now, and the lower
        // ten give 0xDD25, returned by the next call.
        cp -= 0x10000;
        pending = 0xDC00 + (cp & 0x3FF);
        return 0xD800 + (cp >> 10);
    }
    return cp;
}

// GCC 12 at -O3 warns falsely on chains of string additions; appending avoids them.
std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const auto part : parts)
        out.append(part);
    return out;
}

}  // namespace

// Orders texts by UTF-16 code units, which is not the order of their UTF-8 bytes. U+FF01 comes
// after U+1F525 here, since 0xFF01 is above 0xD83D, while a comparison of bytes would put it
// first. A text that is the beginning of another sorts before it.
int CompareOrdinal(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    std::uint32_t pa = 0;
    std::uint32_t pb = 0;
    // The bytes can be used up while a low surrogate is still to be compared, so both the index
    // and the pending unit decide whether a text has ended.
    while ((i < a.size() || pa) && (j < b.size() || pb)) {
        const std::uint32_t ua = NextUnit(a, i, pa);
        const std::uint32_t ub = NextUnit(b, j, pb);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    const bool aLeft = i < a.size() || pa;
    const bool bLeft = j < b.size() || pb;
    return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

// Reads the key as a base-64 number and puts a hundred numbers in each chunk: "B" is 1 and goes to
// chunk 0, "Bk" is 64 + 36 = 100 and goes to chunk 1.
std::int32_t ChunkGenerator::GetChunk(std::string_view key) {
    std::int64_t n = 0;
    for (const char c : key)
        n = n * 64 + KeyDigit(c);
    return static_cast<std::int32_t>(std::floor(static_cast<double>(n) / 100.0));
}

bool ChunkGenerator::GenerateData(const IndexTable& index, std::string_view records, Data& out,
                                  std::string* error) {
    out.items.assign(index.Count(), Item{});
    out.order.clear();
    std::vector<bool> met(index.Count(), false);
    // Notes an element the first time a record names it. This order decides the order of entries
    // and of chunks, and an element that no record names gets no entry at all.
    auto meet = [&](std::uint32_t position) {
        if (!met[position]) {
            met[position] = true;
            out.order.push_back(position);
        }
    };
    std::size_t number = 0;
    std::size_t start = 0;
    for (;;) {
        // Without a further semicolon the record runs to the end of the text. An empty text, or a
        // semicolon at the very end, yields an empty record and is refused for having too few
        // fields.
        const std::size_t end = std::min(records.find(';', start), records.size());
        const std::string_view record = records.substr(start, end - start);
        std::string_view fields[3];
        std::size_t count = 0;
        std::size_t from = 0;
        for (; count < 3; ++count) {
            const std::size_t comma = record.find(',', from);
            fields[count] =
                record.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
            if (comma == std::string_view::npos) {
                // The break skips the loop's own increment, so the field just read is counted
                // here. Three fields are enough; anything after a third comma is ignored.
                ++count;
                break;
            }
            from = comma + 1;
        }
        if (count < 3) {
            if (error)
                *error = Concat(
                    {"record ", std::to_string(number), " has fewer than three fields: \"", record, "\""});
            return false;
        }
        std::uint32_t p[3];
        for (int k = 0; k < 3; ++k) {
            const auto at = index.PositionOf(fields[k]);
            if (!at) {
                if (error)
                    *error = Concat({"record ", std::to_string(number), " names a key not in the index: \"",
                                     fields[k], "\""});
                return false;
            }
            p[k] = static_cast<std::uint32_t>(*at);
        }
        // Each parent lists the other as partner, so the recipe can be found from either side. An
        // element paired with itself gets the entry twice.
        out.items[p[0]].to.emplace_back(p[1], p[2]);
        out.items[p[1]].to.emplace_back(p[0], p[2]);
        out.items[p[2]].from.emplace_back(p[0], p[1]);
        meet(p[0]);
        meet(p[1]);
        meet(p[2]);
        ++number;
        if (end == records.size())
            break;
        start = end + 1;
    }
    return true;
}

// Orders by the result's cost, then its name, then the parents' summed cost, then each parent's
// cost and name. For one pair with two results this decides which stands first: with Steam and
// Vapour both at cost 2, Steam does.
int ChunkGenerator::CompareRecipes(const Recipe& a, const Recipe& b, const IndexTable& index,
                                   bool& missingCost) {
    const auto ea = index.At(a.a), eb = index.At(a.b), ec = index.At(a.c);
    const auto fa = index.At(b.a), fb = index.At(b.b), fc = index.At(b.c);
    auto cost = [&](const ElementView& e) {
        if (!e.cost) {
            // A comparison has no way to fail, so a missing cost counts as 0 and is only flagged;
            // EncodeElement looks at the flag after sorting.
            missingCost = true;
            return 0;
        }
        return *e.cost;
    };
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (ec.name == "Nothing")
        return 1;
    if (fc.name == "Nothing")
        return -1;
    if (int r = order(cost(ec), cost(fc)))
        return r;
    if (int r = CompareOrdinal(ec.name, fc.name))
        return r;
    // Widened to 64 bits so that adding two large costs cannot overflow an int.
    if (int r = order(std::int64_t{cost(ea)} + cost(eb), std::int64_t{cost(fa)} + cost(fb)))
        return r;
    if (int r = order(cost(ea), cost(fa)))
        return r;
    if (int r = CompareOrdinal(ea.name, fa.name))
        return r;
    if (int r = order(cost(eb), cost(fb)))
        return r;
    return CompareOrdinal(eb.name, fb.name);
}

// Appends to out without clearing it, so the caller has to pass an empty text. Two recipes come
// out as "E:1G:2B:1H": with E it makes G, with B it makes H.
bool ChunkGenerator::EncodeElement(std::uint32_t element, const Item& item, const IndexTable& index,
                                   std::string& out, std::string* error) {
    std::vector<Recipe> kept;
    kept.reserve(item.to.size());
    for (const auto& [partner, result] : item.to) {
        // Drops recipes that give back one of their own parents or Nothing, so they leave no trace
        // in the chunks.
        if (result == element || result == partner || index.At(result).name == "Nothing")
            continue;
        kept.push_back({element, partner, result});
    }
    bool missingCost = false;
    // Stable, so equal entries keep the raw list's order in both parents' lists.
    std::stable_sort(kept.begin(), kept.end(), [&](const Recipe& x, const Recipe& y) {
        return CompareRecipes(x, y, index, missingCost) < 0;
    });
    // Only costs that a comparison asked for are noticed: a list with a single recipe is never
    // compared and passes without one.
    if (missingCost) {
        if (error)
            *error = "a recipe of " + index.At(element).key.Text() + " needs a cost that is absent";
        return false;
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            out += ":2";
        out += index.At(kept[i].b).key.Text();
        out += ":1";
        out += index.At(kept[i].c).key.Text();
    }
    return true;
}

bool ChunkGenerator::WriteChunks(const IndexTable& index, const Data& data, const fs::path& folder,
                                 const Options& options, std::string* error) {
    std::error_code ec;
    // The error_code overload reports trouble through its result instead of throwing, so a failed
    // lookup ends in the same message as a missing folder.
    if (!fs::is_directory(folder, ec)) {
        if (error)
            *error = "the chunks folder is missing: " + folder.string();
        return false;
    }
    // Groups in the order of their first entry; entries keep their order within a group.
    std::vector<std::int32_t> groupOrder;
    std::map<std::int32_t, std::vector<std::uint32_t>> groups;
    for (const auto position : data.order) {
        const std::int32_t chunk = GetChunk(index.At(position).key.Text());
        auto [it, fresh] = groups.try_emplace(chunk);
        if (fresh)
            groupOrder.push_back(chunk);
        it->second.push_back(position);
    }
    // Each number up to the last chunk then gets a file, and one without entries is written as
    // "{}".
    if (options.fillGaps) {
        for (std::int32_t chunk = 0; chunk <= index.LastChunk(); ++chunk) {
            if (groups.try_emplace(chunk).second)
                groupOrder.push_back(chunk);
        }
    }
    std::string text;
    std::string value;
    for (const std::int32_t chunk : groupOrder) {
        text.clear();
        text.push_back('{');
        for (const auto position : groups[chunk]) {
            value.clear();
            // Stops in the middle of the run; chunks written before this one stay on disk.
            if (!EncodeElement(position, data.items[position], index, value, error))
                return false;
            // The text starts with the brace, so a size above 1 means that an entry is already
            // there.
            if (text.size() > 1)
                text += ',';
            json::AppendString(text, index.At(position).key.Text());
            text += ':';
            json::AppendString(text, value);
        }
        text += '}';
        const fs::path file = folder / ("chunk-" + std::to_string(chunk) + ".json");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings a failed write to light here. A file that could not be opened is caught
        // as well, because its stream is already in a failed state.
        if (!out.flush()) {
            if (error)
                *error = "could not write " + file.string();
            return false;
        }
        if (!options.quiet)
            Log::Info("Wrote chunk " + std::to_string(chunk));
    }
    return true;
}

std::optional<IndexTable> ChunkGenerator::ReadRawList(const json::PaddedText& text, std::string& records,
                                                      std::string* error) {
    std::optional<IndexTable> index;
    // Kept apart from the text itself, so an empty "data" member counts as present.
    bool hasRecords = false;
    std::string why;
    json::Reader reader;
    const bool parsed = reader.Parse(text, [&](json::Value& root) {
        if (root.GetType() != json::Type::Object) {
            why = "data.json is not a JSON object";
            return false;
        }
        return root.ForEachMember([&](std::string_view name, json::Value& value) {
            if (name == "index") {
                index = IndexTable::Read(value, &why);
                return index.has_value();
            }
            if (name == "data") {
                const auto s = value.String();
                if (!s) {
                    why = "\"data\" is not a text";
                    return false;
                }
                // Copied out, since the caller needs the records after the reader is gone.
                records.assign(*s);
                hasRecords = true;
            }
            return true;
        });
    });
    // A reason noted by the callbacks comes first because it is the more exact one; next comes the
    // reader's own error, and last a missing member.
    if (!parsed || !index || !hasRecords) {
        if (error)
            *error = !why.empty() ? why
                                  : (!parsed ? "data.json is not valid JSON: " + reader.Error()
                                             : "data.json lacks \"index\" or \"data\"");
        return std::nullopt;
    }
    return index;
}

bool ChunkGenerator::Generating(const fs::path& assets, const Options& options, std::string* error) {
    const auto text = json::PaddedText::ReadFile(assets / "data.json");
    if (!text) {
        if (error)
            *error = "data.json could not be read in " + assets.string();
        return false;
    }
    std::string records;
    const auto index = ReadRawList(*text, records, error);
    if (!index)
        return false;
    Data data;
    // All records are checked before the first chunk is written, so a bad record leaves the folder
    // untouched.
    if (!GenerateData(*index, records, data, error))
        return false;
    return WriteChunks(*index, data, assets / "chunks", options, error);
}

}  // namespace el::tools
