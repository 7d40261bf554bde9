#pragma once

#include "platform/resources/Image.h"

#include <ostream>
#include <span>
#include <string_view>

namespace pictures {

// One picture a program carries as data: a bitmap (size 0) or an icon at one size.
struct TablePicture {
    int id = 0;
    int size = 0;
    Image image;
};

// Writes the source of `function`, `pictures::Image function(int id, int size)`, which gives
// back each of the pictures by its id and size (an empty image for any other), for a build step
// to compile into the program, so that it carries its pictures instead of drawing them at every
// start. `header` is the file that declares the function.
void WritePictureTable(std::ostream& out, std::string_view header, std::string_view function,
                       std::span<const TablePicture> pictures);

} // namespace pictures
