#include "tests/savefile/ChildProcess.h"
#include "tests/savefile/StepCalls.h"
#include "tests/texts/TempFolder.h"
#include "texts/ProfileString.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Links in the folder part of a pack's path, in a sticky folder open to everyone as /tmp is.
// Root runs these as root and, through a child that drops to another user, as that user; the
// attacker is a third user, whose links root plants and gives to it with lchown.
namespace {

constexpr uid_t Unprivileged = 65534;
constexpr uid_t Attacker = 65533;
const ProfileEntry Edits[] = {{u"START", u"Go"}};
constexpr std::u16string_view Section = u"VelkZobrel";
const std::string Original = "[VelkZobrel]\r\nSTART=Old\r\n";
const std::string Saved = "[VelkZobrel]\r\nSTART=Go\r\n";

// Exit codes of the saving child.
constexpr int Saved_ = 0;
constexpr int RefusedTheLink = 10;
constexpr int OtherFailure = 11;

void Own(const std::filesystem::path& path, uid_t user) {
    ASSERT_EQ(::lchown(path.c_str(), user, user), 0) << path;
}

class SharedFolder : public ::testing::TestWithParam<uid_t> {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "only root can make files of other users";
        }
        // Every folder above the shared one must let the other users through.
        for (auto up = base.Path(); up != up.parent_path() && up != "/tmp"; up = up.parent_path()) {
            std::filesystem::permissions(up, std::filesystem::perms::others_exec,
                                         std::filesystem::perm_options::add);
        }
        std::filesystem::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        std::filesystem::create_directory(victims);
        Own(victims, Victim());
        WriteBytes(victims / "VelkZobrel.ini", Original);
        Own(victims / "VelkZobrel.ini", Victim());
    }

    [[nodiscard]] uid_t Victim() const { return GetParam(); }

    // Saves as the victim in a child process; midSave runs as root before each call of the save.
    int SaveAsVictim(const std::function<void(Call, int)>& midSave = {}) {
        const auto packPath = U16(link / "VelkZobrel.ini");
        ChildProcess child([&] {
            const uid_t victim = Victim();
            // Root stays the saved user, so that midSave can act for the attacker.
            if (::setresgid(victim, victim, 0) != 0 || ::setresuid(victim, victim, 0) != 0) {
                return OtherFailure;
            }
            StepCalls calls;
            calls.before = [&](Call call, int step) {
                if (midSave) {
                    if (::seteuid(0) != 0) {
                        ::_exit(OtherFailure);
                    }
                    midSave(call, step);
                    if (::seteuid(victim) != 0) {
                        ::_exit(OtherFailure);
                    }
                }
            };
            const ProfileWriteResult result = WriteProfileStrings(Section, Edits, packPath, calls);
            if (result) {
                return Saved_;
            }
            const std::string reason = ReasonText(result.reason);
            std::fprintf(stderr, "%s\n", reason.c_str());
            const std::string named = "\"" + link.string() + "\" is a symbolic link";
            return reason.find(named) != std::string::npos ? RefusedTheLink : OtherFailure;
        });
        const int status = child.Wait();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder base;
    std::filesystem::path shared = base.File("shared");
    std::filesystem::path victims = base.File("victims");
    std::filesystem::path link = shared / "att";
};

// The kernel's rule for shared folders, applied to every folder of the path: a link is followed
// when it is the victim's, root's, or its folder's owner's, and refused, by its name, otherwise.
TEST_P(SharedFolder, AFolderLinkIsFollowedOnlyWhenItsOwnerMayBeTrusted) {
    std::filesystem::create_directory_symlink(victims, link);
    Own(link, Attacker);
    EXPECT_EQ(SaveAsVictim(), RefusedTheLink);
    EXPECT_EQ(ReadBytes(victims / "VelkZobrel.ini"), Original);

    for (const uid_t trusted : {Victim(), uid_t{0}}) {
        Own(link, trusted);
        EXPECT_EQ(SaveAsVictim(), Saved_) << "link of " << trusted;
        EXPECT_EQ(ReadBytes(victims / "VelkZobrel.ini"), Saved);
        WriteBytes(victims / "VelkZobrel.ini", Original);
    }

    // In a folder of the attacker's own, its link is no worse than the folder itself.
    const auto attackers = base.File("attackers");
    std::filesystem::create_directory(attackers);
    std::filesystem::permissions(attackers, std::filesystem::perms::all);
    Own(attackers, Attacker);
    std::filesystem::remove(link);
    std::filesystem::create_directory_symlink(attackers / "to-victims", link);
    Own(link, Victim());
    std::filesystem::create_directory_symlink(victims, attackers / "to-victims");
    Own(attackers / "to-victims", Attacker);
    EXPECT_EQ(SaveAsVictim(), Saved_);
    EXPECT_EQ(ReadBytes(victims / "VelkZobrel.ini"), Saved);
}

// The attacker's own folder in the shared one is swapped for a link to the victim's folder
// before each step of a save into it. The save lands in the folder it opened, or is refused; the
// victim's own pack is never touched.
TEST_P(SharedFolder, AFolderSwappedForALinkMidSaveNeverSendsTheSaveElsewhere) {
    const auto away = shared / "att.away";
    const auto reset = [&] {
        std::filesystem::remove_all(away);
        std::filesystem::remove_all(link);
        std::filesystem::create_directory(link);
        std::filesystem::permissions(link, std::filesystem::perms::all);
        Own(link, Attacker);
        WriteBytes(victims / "VelkZobrel.ini", Original);
        Own(victims / "VelkZobrel.ini", Victim());
    };
    reset();
    StepCalls dryRun;
    ASSERT_TRUE(WriteProfileStrings(Section, Edits, U16(link / "VelkZobrel.ini"), dryRun));
    int landed = 0;
    for (int step = 0; step < dryRun.Steps(); ++step) {
        SCOPED_TRACE("swapped before step " + std::to_string(step));
        reset();
        const int outcome = SaveAsVictim([&](Call, int current) {
            if (current == step) {
                std::filesystem::rename(link, away);
                std::filesystem::create_directory_symlink(victims, link);
                ::lchown(link.c_str(), Attacker, Attacker);
            }
        });
        EXPECT_EQ(ReadBytes(victims / "VelkZobrel.ini"), Original);
        if (outcome == Saved_) {
            ++landed;
            EXPECT_EQ(ReadBytes(away / "VelkZobrel.ini"), Saved);
        } else {
            EXPECT_EQ(outcome, RefusedTheLink);
        }
    }
    EXPECT_GT(landed, 0);
}

INSTANTIATE_TEST_SUITE_P(Victims, SharedFolder, ::testing::Values(uid_t{0}, Unprivileged),
                         [](const ::testing::TestParamInfo<uid_t>& info) {
                             return info.param == 0 ? std::string("root")
                                                    : std::string("another_user");
                         });

// A relative link's target is looked up from the folder the save holds: the folder renamed and
// another put in its place meanwhile does not send the save there.
TEST(SaveLinks, ARelativeTargetIsLookedUpFromTheFolderHeld) {
    TempFolder base;
    const auto folder = base.File("packs");
    const auto moved = base.File("moved");
    std::filesystem::create_directory(folder);
    WriteBytes(folder / "real.ini", Original);
    std::filesystem::create_symlink("real.ini", folder / "VelkZobrel.ini");
    StepCalls calls;
    bool swapped = false;
    calls.before = [&](Call call, int) {
        if (call == Call::ReadLink && !swapped) {
            swapped = true;
            std::filesystem::rename(folder, moved);
            std::filesystem::create_directory(folder);
            WriteBytes(folder / "real.ini", Original);
        }
    };
    ASSERT_TRUE(WriteProfileStrings(Section, Edits, U16(folder / "VelkZobrel.ini"), calls));
    EXPECT_TRUE(swapped);
    EXPECT_EQ(ReadBytes(moved / "real.ini"), Saved);
    EXPECT_EQ(ReadBytes(folder / "real.ini"), Original);
}

} // namespace
