#pragma once

#include <QString>
#include <memory>

#include "resource_source.h"

namespace vellantorium {

inline constexpr char kEnglishPackName[] = "vteng.rcc";

// The English pack: "vteng.rcc" in the given folder (the program's own), read
// into memory, checked whole and registered as resource data under a root of
// its own, so nothing in it can stand in for the built-in resources; it stays
// registered while the returned source lives. Null when the file is missing,
// and when it is refused (a line on standard error says why): a pack that is
// not a sound resource file counts as missing. What the pack lacks comes from
// the fallback.
std::unique_ptr<ResourceSource> LoadEnglishPack(const QString& directory, const ResourceSource* fallback = nullptr);

}  // namespace vellantorium
