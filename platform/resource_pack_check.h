#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vellantorium {

// The most a language pack's file may hold, and each of its entries once
// decompressed: texts, menus and templates are small; the table picture has
// a bound of its own.
struct ResourcePackLimits {
    std::size_t pack = 16 << 20;
    std::size_t text = 1 << 20;     // every entry but the pictures
    std::size_t picture = 4 << 20;  // entries named *.png
    std::size_t total = 32 << 20;   // all entries together, decompressed
};

// Checks the whole structure of a binary resource file (header, tree, names,
// data, the declared and the real size of every compressed entry) against its
// size, before the toolkit is given it: the toolkit trusts every offset in
// it. What is wrong, or nothing when the pack is sound.
std::optional<std::string> CheckResourcePack(std::span<const std::uint8_t> bytes,
                                             const ResourcePackLimits& limits = {});

}  // namespace vellantorium
