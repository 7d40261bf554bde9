// Build step: writes the editor's icon at the sizes its windows take, the toolbar's strip and the
// About box's picture as data of the program, so that it does not draw them at start-up.
// Usage: zobrel_make_editor_pictures OUTPUT.cpp
#include "customizer/EditorPictureData.h"
#include "customizer/EditorResources.h"
#include "customizer/resources/EditorAboutPicture.h"
#include "customizer/resources/EditorIcon.h"
#include "customizer/resources/ToolbarImages.h"
#include "platform/resources/PictureTable.h"

#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    std::vector<pictures::TablePicture> table;
    for (const int size : EditorWindowIconSizes) {
        table.push_back({IDR_MAINFRAME, size, editor_resources::DrawEditorIcon(size)});
    }
    table.push_back({IDR_MAINFRAME, 0, editor_resources::DrawToolbarStrip()});
    table.push_back({IDB_ABOUT, 0, editor_resources::DrawEditorAboutPicture()});
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    pictures::WritePictureTable(out, "customizer/EditorPictureData.h", "EditorPicture", table);
    out.close();
    return out ? 0 : 1;
}
