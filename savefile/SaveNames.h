#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace texts {

// The names a save of one file gives its temporary files: "." + the file's name + "." + eight
// random letters or digits + "~", all within the longest name the folder takes. A name too long
// for that is cut, and a digest of the whole name then keeps apart two files that share the cut.
class SaveNames {
public:
    SaveNames(std::string_view fileName, std::size_t longestName);

    [[nodiscard]] std::string Make(unsigned attempt) const;
    // The attempt's name without the random part, for a folder that cannot be listed: a later
    // save finds the leftovers there by trying each such name in turn.
    [[nodiscard]] std::string Numbered(unsigned attempt) const;
    // Whether name is one that Make gives, by this or any earlier save of the file.
    [[nodiscard]] bool IsOurs(std::string_view name) const;

private:
    std::string prefix;
};

} // namespace texts
