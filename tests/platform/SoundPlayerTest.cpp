/*
 * Exercises sound playback at two levels: the SoundPlayer object, and the PlaySoundW call that
 * plays registered wave resources. Behaviour is judged from outside, by how long a call takes, how
 * many bytes stay queued, whether the device is open and which threads exist. Waiting calls must
 * last about as long as the sound, and the others must return well before its end. Closing happens
 * in the background after a sound, so those checks poll up to a deadline. Tests that depend on
 * device state run only with SDL's dummy driver, except the thread test.
 */
#include "platform/sound/SoundPlayer.h"

#include "platform/sound/Sound.h"
#include "tests/platform/support/TestWave.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Timings are checked as behaviour: never shorter than the sound (less a little for the clock),
// never absurdly longer.
constexpr auto ClockSlack = 15ms;
// Leaves room for opening a device and for a busy machine; a 400 ms sound may take up to 1900 ms.
constexpr auto GenerousExtra = 1500ms;

// The tests never play on the machine's speakers: SDL's dummy output consumes sound silently, at
// the pace of a real device. An output chosen in the environment is kept.
[[maybe_unused]] const bool QuietOutput = setenv("SDL_AUDIODRIVER", "dummy", 0) == 0;

// Reads the environment at each call, so it sees the default set above or the output chosen
// beforehand. The null check must come first, as a string_view cannot be built from a null
// pointer.
bool DummyDriver() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && std::string_view(driver) == "dummy";
}

template <typename Action> Clock::duration TimeOf(Action&& action) {
    const auto start = Clock::now();
    action();
    return Clock::now() - start;
}

// The state is read once more after the loop, so a device that closes just at the deadline still
// counts as closed.
bool EventuallyClosed(const SoundPlayer& player) {
    const auto deadline = Clock::now() + 5s;
    while (player.IsDeviceOpen() && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    return !player.IsDeviceOpen();
}

// Runs each test twice, with the audio device (true) and without it (false), since timing and
// return values must be the same either way.
class SoundPlayerTest : public testing::TestWithParam<bool> {
protected:
    SoundPlayer::Options Options() const {
        SoundPlayer::Options options;
        options.useAudioDevice = GetParam();
        // Kept short so that tests waiting for the device to close finish quickly.
        options.closeDelay = 50ms;
        return options;
    }
};

INSTANTIATE_TEST_SUITE_P(Output, SoundPlayerTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Device" : "NoDevice"; });

TEST_P(SoundPlayerTest, SynchronousPlayLastsTheSound) {
    SoundPlayer player(Options());
    for (const auto& [bits, rate] : {std::pair{8, 22050}, std::pair{16, 11025}}) {
        SCOPED_TRACE(bits);
        const auto wave = MakeTestWave(rate, static_cast<std::uint16_t>(bits), 0.4);
        bool played = false;
        const auto took = TimeOf([&] { played = player.Play(wave, true); });
        EXPECT_TRUE(played);
        // For the 0.4 s wave this means at least 385 ms, so returning once the data is merely
        // queued would fail.
        EXPECT_GE(took, 400ms - ClockSlack);
        EXPECT_LE(took, 400ms + GenerousExtra);
    }
}

TEST_P(SoundPlayerTest, AsynchronousPlayReturnsAtOnce) {
    SoundPlayer player(Options());
    const auto wave = MakeTestWave(22050, 8, 2.0);
    // The wave lasts two seconds, so a call that waited for it could not stay under one.
    EXPECT_LT(TimeOf([&] { EXPECT_TRUE(player.Play(wave, false)); }), 1s);
    // Another output may fail to open on the test machine, so the device is examined only with the
    // dummy driver.
    if (GetParam() && DummyDriver()) {
        EXPECT_TRUE(player.IsDeviceOpen());
        EXPECT_GT(player.QueuedBytes(), 0u);
    }
    player.Stop();
}

TEST_P(SoundPlayerTest, DamagedDataPlaysNothing) {
    SoundPlayer player(Options());
    auto truncated = MakeTestWave(22050, 8, 0.3);
    // The header takes 44 bytes; 30 ends inside the format chunk, before any samples.
    truncated.resize(30);
    auto compressed = MakeTestWave(22050, 8, 0.3, 2);
    std::vector<std::uint8_t> noise(4096);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::uint32_t seed = 7;
    for (auto& b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    for (const auto* bytes : {&truncated, &compressed, &noise}) {
        // The limit is below the 300 ms the intact waves would last, so a refusal must not wait
        // out the sound either.
        EXPECT_LT(TimeOf([&] { EXPECT_FALSE(player.Play(*bytes, true)); }), 200ms);
    }
    EXPECT_EQ(player.QueuedBytes(), 0u);
}

TEST(SoundPlayer, PlayCutsOffTheSoundBefore) {
    if (!DummyDriver()) {
        GTEST_SKIP() << "needs the dummy audio driver";
    }
    SoundPlayer player({.useAudioDevice = true, .closeDelay = 50ms});
    const auto longWave = MakeTestWave(22050, 8, 3.0);
    const auto shortWave = MakeTestWave(22050, 8, 0.2);
    ASSERT_TRUE(player.Play(longWave, false));
    ASSERT_TRUE(player.IsDeviceOpen());
    // Taken while the long sound is queued. The short one is a fifteenth of its length in the same
    // format, so even the whole of it stays below the tenth allowed at the end.
    const std::uint32_t longQueued = player.QueuedBytes();
    EXPECT_LT(TimeOf([&] { player.Play(shortWave, true); }), 2s);
    // What is left at most is the tail of the short sound, never the long one.
    EXPECT_LT(player.QueuedBytes(), longQueued / 10);
}

TEST(SoundPlayer, DeviceClosesWhenTheSoundHasEnded) {
    if (!DummyDriver()) {
        GTEST_SKIP() << "needs the dummy audio driver";
    }
    SoundPlayer player({.useAudioDevice = true, .closeDelay = 50ms});
    // Constructing the player must not open the device; the first sound does that.
    EXPECT_FALSE(player.IsDeviceOpen());
    ASSERT_TRUE(player.Play(MakeTestWave(22050, 8, 0.1), false));
    EXPECT_TRUE(player.IsDeviceOpen());
    EXPECT_TRUE(EventuallyClosed(player));
    // A later sound opens it again.
    ASSERT_TRUE(player.Play(MakeTestWave(11025, 16, 0.1), true));
    EXPECT_TRUE(EventuallyClosed(player));
}

TEST(SoundPlayer, StopEndsTheSound) {
    if (!DummyDriver()) {
        GTEST_SKIP() << "needs the dummy audio driver";
    }
    SoundPlayer player({.useAudioDevice = true, .closeDelay = 50ms});
    ASSERT_TRUE(player.Play(MakeTestWave(22050, 8, 3.0), false));
    player.Stop();
    // Three seconds of sound cannot have played out by now, so an empty queue means Stop dropped
    // the rest.
    EXPECT_EQ(player.QueuedBytes(), 0u);
    EXPECT_TRUE(EventuallyClosed(player));
}

// Linux lists each thread of the process as a directory named by its id under /proc/self/task. The
// ids stay strings, as they are only compared.
std::set<std::string> ThreadIds() {
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ids.insert(entry.path().filename().string());
    }
    return ids;
}

// Succeeds once no thread outside the allowed set is left; allowed threads may have ended
// meanwhile. std::includes needs both ranges sorted, which std::set provides.
bool EventuallyOnlyThreadsOf(const std::set<std::string>& allowed) {
    const auto deadline = Clock::now() + 5s;
    while (true) {
        const auto now = ThreadIds();
        if (std::includes(allowed.begin(), allowed.end(), now.begin(), now.end())) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
}

// Some drivers keep a thread while SDL's audio runs, device or not (ALSA's watches for devices
// ten times a second); the suite runs this with the dummy driver and with ALSA.
TEST(SoundPlayer, NoThreadOutlivesTheLastSound) {
    // Taken before the player exists, so a thread started by its constructor would count as new
    // too.
    const auto before = ThreadIds();
    SoundPlayer player({.useAudioDevice = true, .closeDelay = 50ms});
    // The second round shows that playback can start again after its threads have gone, and that
    // it cleans up again.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(player.Play(MakeTestWave(22050, 8, 0.2), false));
        EXPECT_GT(ThreadIds().size(), before.size()) << "the sound plays without any thread";
        EXPECT_TRUE(EventuallyOnlyThreadsOf(before));
        EXPECT_FALSE(player.IsDeviceOpen());
    }
}

class PlaySoundTest : public testing::Test {
protected:
    static constexpr WORD ShortId = 9001;
    static constexpr WORD LongId = 9002;
    static constexpr WORD BrokenId = 9003;

    static void SetUpTestSuite() {
        RegisterWaveResource(ShortId, MakeTestWave(22050, 8, 0.3));
        RegisterWaveResource(LongId, MakeTestWave(11025, 16, 2.0));
        // Just the four-byte tag, with neither format nor samples, to give an id whose data cannot
        // be played.
        RegisterWaveResource(BrokenId, {'R', 'I', 'F', 'F'});
    }
    // A null name stops the current sound, so the two-second asynchronous one does not run on into
    // the next test.
    void TearDown() override { PlaySoundW(nullptr, nullptr, 0); }
};

TEST_F(PlaySoundTest, ResourceFlagsChooseWaiting) {
    BOOL result = FALSE;
    // Without SND_ASYNC the call waits for the end. The resource is given here as a plain id and
    // below through SoundResourceName; both forms must work.
    const auto sync = TimeOf([&] { result = PlaySoundW(ShortId, nullptr, SND_RESOURCE); });
    EXPECT_EQ(result, TRUE);
    EXPECT_GE(sync, 300ms - ClockSlack);
    EXPECT_LE(sync, 300ms + GenerousExtra);

    const auto async = TimeOf(
        [&] { result = PlaySoundW(SoundResourceName(LongId), nullptr, SND_RESOURCE | SND_ASYNC); });
    EXPECT_EQ(result, TRUE);
    EXPECT_LT(async, 1s);
}

TEST_F(PlaySoundTest, RefusesWhatItCannotPlay) {
    EXPECT_TRUE(HasWaveResource(ShortId));
    EXPECT_FALSE(HasWaveResource(4321));
    EXPECT_EQ(PlaySoundW(4321, nullptr, SND_RESOURCE), FALSE);
    EXPECT_EQ(PlaySoundW(BrokenId, nullptr, SND_RESOURCE), FALSE);
    // Only resources are played: not file names, not ids without the resource flag.
    EXPECT_EQ(PlaySoundW(u"start.wav", nullptr, SND_ASYNC), FALSE);
    EXPECT_EQ(PlaySoundW(ShortId, nullptr, SND_ASYNC), FALSE);
    // A null name asks for silence, which succeeds even without the resource flag.
    EXPECT_EQ(PlaySoundW(nullptr, nullptr, SND_ASYNC), TRUE);
}

TEST_F(PlaySoundTest, RegisteringAgainReplacesTheSound) {
    constexpr WORD id = 9004;
    RegisterWaveResource(id, MakeTestWave(22050, 8, 1.0));
    RegisterWaveResource(id, MakeTestWave(22050, 8, 0.1));
    // The limit lies between the two lengths: the first wave would take a full second, the second
    // a tenth.
    EXPECT_LT(TimeOf([&] { PlaySoundW(id, nullptr, SND_RESOURCE); }), 700ms);
}

} // namespace
