#include "customizer/EditorPictureData.h"

#include "customizer/EditorResources.h"
#include "customizer/resources/EditorAboutPicture.h"
#include "customizer/resources/EditorIcon.h"
#include "customizer/resources/ToolbarImages.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

auto Parts(const pictures::Image& image) {
    return std::make_tuple(image.width, image.height, image.argb);
}

} // namespace

// The editor carries its pictures as data made when it is built: exactly what the drawing code
// makes now, under the ids and sizes the resources ask for.
TEST(EditorPictureData, IsTheDrawnPictureOfEachIdAndSize) {
    using namespace editor_resources;
    for (const int size : EditorWindowIconSizes) {
        SCOPED_TRACE(size);
        EXPECT_EQ(Parts(EditorPicture(IDR_MAINFRAME, size)), Parts(DrawEditorIcon(size)));
    }
    EXPECT_EQ(Parts(EditorPicture(IDR_MAINFRAME, 0)), Parts(DrawToolbarStrip()));
    EXPECT_EQ(Parts(EditorPicture(IDB_ABOUT, 0)), Parts(DrawEditorAboutPicture()));
    EXPECT_TRUE(EditorPicture(IDB_ABOUT, 32).argb.empty());
}
