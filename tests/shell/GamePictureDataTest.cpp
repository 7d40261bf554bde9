#include "shell/GamePictureData.h"

#include "shell/resources/AboutPicture.h"
#include "shell/resources/GameIcon.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

// A picture as one value, so that a failure shows which of its parts differ.
auto Parts(const pictures::Image& image) {
    return std::make_tuple(image.width, image.height, image.argb);
}

} // namespace

// The program carries its pictures as data made when it is built: that data must be exactly
// what the drawing code makes now, under the ids and sizes the resources ask for.
TEST(GamePictureData, IsTheDrawnPictureOfEachIdAndSize) {
    using namespace game_resources;
    for (const int size : GameWindowIconSizes) {
        SCOPED_TRACE(size);
        EXPECT_EQ(Parts(GamePicture(GameIconId, size)), Parts(DrawGameIcon(size)));
    }
    EXPECT_EQ(Parts(GamePicture(AboutPictureId, 0)), Parts(DrawAboutPicture()));
    EXPECT_TRUE(GamePicture(GameIconId, 48).argb.empty());
    EXPECT_TRUE(GamePicture(130, 0).argb.empty());
}
