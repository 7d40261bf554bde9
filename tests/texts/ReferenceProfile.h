#pragma once

#include "texts/ProfileString.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The INI operations computed from their rules on the decoded lines of the whole pack, for
// tests to hold the pack reader and writer to.
namespace reference {

// What ReadProfileStrings gives.
std::vector<std::optional<std::u16string>>
ReadProfileStrings(std::u16string_view section, std::span<const std::u16string_view> keys,
                   std::size_t capacity, std::u16string_view path);

// The bytes that WriteProfileStrings leaves in the existing file at path, or nothing where it
// leaves the file unwritten. Names and values must be valid ones.
std::optional<std::string> SavedBytes(std::u16string_view section,
                                      std::span<const ProfileEntry> entries,
                                      std::u16string_view path);

} // namespace reference
