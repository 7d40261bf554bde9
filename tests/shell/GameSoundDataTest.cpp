#include "shell/GameSoundData.h"

#include "shell/resources/GameSounds.h"

#include <gtest/gtest.h>
#include <vector>

// The program carries its sounds as data made when it is built: that data must be exactly what
// the synthesiser makes now.
TEST(GameSoundData, IsTheSynthesisedSoundOfEachId) {
    for (std::uint16_t id : game_resources::GameSoundIds) {
        SCOPED_TRACE(id);
        const auto built = GameSoundData(id);
        EXPECT_EQ(std::vector<std::uint8_t>(built.begin(), built.end()),
                  game_resources::MakeGameSound(id));
    }
    EXPECT_TRUE(GameSoundData(130).empty());
}
