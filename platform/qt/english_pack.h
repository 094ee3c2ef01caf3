#pragma once

#include <QString>
#include <memory>

#include "resource_source.h"

namespace vellantorium {

inline constexpr char kEnglishPackName[] = "vteng.rcc";

// The English pack: "vteng.rcc" in the given folder (the program's own),
// registered as resource data under a root of its own, so nothing in it can
// stand in for the built-in resources, and never unregistered. Null when the
// file is missing or is not a resource file. What the pack lacks comes from
// the fallback.
std::unique_ptr<ResourceSource> LoadEnglishPack(const QString& directory, const ResourceSource* fallback = nullptr);

}  // namespace vellantorium
