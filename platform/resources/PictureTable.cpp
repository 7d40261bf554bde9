#include "platform/resources/PictureTable.h"

#include <cstddef>
#include <ios>

namespace pictures {

void WritePictureTable(std::ostream& out, std::string_view header, std::string_view function,
                       std::span<const TablePicture> pictures) {
    out << "// Made at build time from the pictures' drawing code; do not edit.\n#include \""
        << header << "\"\n\n#include <cstdint>\n\nnamespace {\n";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Image& image = pictures[i].image;
        out << "const std::uint32_t Picture" << i << "[] = {" << std::hex;
        for (std::size_t p = 0; p < image.argb.size(); ++p) {
            out << (p % 8 == 0 ? "\n" : " ") << "0x" << image.argb[p] << "u,";
        }
        out << std::dec << "\n};\n";
    }
    out << "\nstruct Entry {\n    int id;\n    int size;\n    int width;\n    int height;\n"
           "    const std::uint32_t* argb;\n};\n\nconst Entry Entries[] = {\n";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const TablePicture& picture = pictures[i];
        out << "    {" << picture.id << ", " << picture.size << ", " << picture.image.width << ", "
            << picture.image.height << ", Picture" << i << "},\n";
    }
    out << "};\n\n} // namespace\n\npictures::Image " << function
        << "(int id, int size) {\n"
           "    for (const Entry& entry : Entries) {\n"
           "        if (entry.id == id && entry.size == size) {\n"
           "            const auto count = static_cast<std::size_t>(entry.width) *\n"
           "                               static_cast<std::size_t>(entry.height);\n"
           "            return {entry.width, entry.height, {entry.argb, entry.argb + count}};\n"
           "        }\n    }\n    return {};\n}\n";
}

} // namespace pictures
