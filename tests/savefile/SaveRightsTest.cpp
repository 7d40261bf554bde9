#include "tests/savefile/ChildProcess.h"
#include "tests/savefile/StepCalls.h"
#include "tests/texts/TempFolder.h"
#include "texts/ProfileString.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

// Who may read or write a pack is the same after a save as before: ACLs, extended attributes,
// owner and group, or the save fails and leaves the file.
namespace {

const ProfileEntry Edits[] = {{u"START", u"Go"}};
constexpr std::u16string_view Section = u"VelkZobrel";
const std::string Original = "[VelkZobrel]\r\nSTART=Old\r\n";
const std::string Saved = "[VelkZobrel]\r\nSTART=Go\r\n";

struct PipeCloser {
    void operator()(FILE* pipe) const { ::pclose(pipe); }
};

// What a shell command prints, and whether it ended with 0.
std::pair<bool, std::string> RunCommand(const std::string& command) {
    std::unique_ptr<FILE, PipeCloser> pipe(::popen((command + " 2>&1").c_str(), "r"));
    if (!pipe) {
        return {false, "cannot start " + command};
    }
    std::string output;
    std::array<char, 256> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe.get()) != nullptr) {
        output += chunk.data();
    }
    return {::pclose(pipe.release()) == 0, output};
}

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// Every extended attribute of the file with its value, ACLs among them.
std::map<std::string, std::string> Attributes(const std::filesystem::path& file) {
    std::map<std::string, std::string> attributes;
    std::string names(
        static_cast<std::size_t>(std::max<ssize_t>(::listxattr(file.c_str(), nullptr, 0), 0)),
        '\0');
    names.resize(static_cast<std::size_t>(
        std::max<ssize_t>(::listxattr(file.c_str(), names.data(), names.size()), 0)));
    for (std::size_t begin = 0; begin < names.size();) {
        const std::string name(names.c_str() + begin);
        std::string value(static_cast<std::size_t>(std::max<ssize_t>(
                              ::getxattr(file.c_str(), name.c_str(), nullptr, 0), 0)),
                          '\0');
        ::getxattr(file.c_str(), name.c_str(), value.data(), value.size());
        attributes[name] = value;
        begin += name.size() + 1;
    }
    return attributes;
}

class SaveRights : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(pack, Original);
        ASSERT_EQ(::chmod(pack.c_str(), 0640), 0);
    }

    // Sets the ACL, or skips where the tools or the file system have none.
    void SetAcl(const std::string& options, const std::filesystem::path& path) {
        const auto [done, output] = RunCommand("setfacl " + options + " " + Quoted(path));
        if (!done) {
            GTEST_SKIP() << "no ACLs here: " << output;
        }
    }
    void SetUserAttribute(const char* name, std::string_view value) {
        if (::setxattr(pack.c_str(), name, value.data(), value.size(), 0) != 0) {
            GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
        }
    }
    std::string Acl() { return RunCommand("getfacl -n --absolute-names " + Quoted(pack)).second; }

    TempFolder folder;
    std::filesystem::path pack = folder.File("VelkZobrel.ini");
};

// The ACL that widens the mode's group bits to its mask, user attributes, and a default ACL of
// the folder that the new file would inherit: after the save, getfacl and the attributes read
// exactly as before.
TEST_F(SaveRights, AclsAndAttributesReadTheSameAfterASave) {
    SetAcl("-m u:1235:rw,g::r,m::rw", pack);
    SetUserAttribute("user.zobrel.note", "kept");
    SetUserAttribute("user.zobrel.binary", std::string("\0\x01\xFF", 3));
    SetAcl("-d -m u:1236:rwx", folder.Path());
    const std::string acl = Acl();
    const auto attributes = Attributes(pack);
    struct stat before {};
    ASSERT_EQ(::stat(pack.c_str(), &before), 0);
    ASSERT_NE(acl.find("user:1235:rw-"), std::string::npos) << acl;

    const ProfileWriteResult result = WriteProfileStrings(Section, Edits, U16(pack));
    ASSERT_TRUE(result) << ReasonText(result.reason);
    EXPECT_EQ(ReadBytes(pack), Saved);
    EXPECT_EQ(Acl(), acl);
    EXPECT_EQ(Attributes(pack), attributes);
    struct stat after {};
    ASSERT_EQ(::stat(pack.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_NE(after.st_ino, before.st_ino); // replaced, not rewritten
}

// A file without an ACL gets none from the folder's default one.
TEST_F(SaveRights, AFileWithoutAclGetsNoneFromItsFolder) {
    SetAcl("-d -m u:1236:rwx", folder.Path());
    const std::string acl = Acl();
    ASSERT_TRUE(WriteProfileStrings(Section, Edits, U16(pack)));
    EXPECT_EQ(Acl(), acl);
    EXPECT_EQ(Attributes(pack).count("system.posix_acl_access"), 0U);
}

// An attribute the new file does not take (no permission, or not on this file system) fails the
// save by its name and leaves the old file.
TEST_F(SaveRights, AnAttributeThatCannotBeCarriedOverFailsTheSave) {
    SetUserAttribute("user.zobrel.note", "kept");
    for (const int error : {EPERM, ENOTSUP, ENOSPC}) {
        SCOPED_TRACE(std::strerror(error));
        StepCalls calls;
        calls.fault = StepCalls::Fault{Call::SetAttribute, 0, error};
        const ProfileWriteResult result = WriteProfileStrings(Section, Edits, U16(pack), calls);
        EXPECT_FALSE(result);
        const std::string reason = ReasonText(result.reason);
        EXPECT_NE(reason.find("\"user.zobrel.note\""), std::string::npos) << reason;
        EXPECT_NE(reason.find(std::strerror(error)), std::string::npos) << reason;
        EXPECT_EQ(ReadBytes(pack), Original);
        EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
    }
}

// A second name of the pack would keep the old content after a replace: the save says so and
// changes neither; a save that changes nothing still succeeds.
TEST_F(SaveRights, AHardLinkedPackIsRefusedWithTheReason) {
    const auto other = folder.File("other-name.ini");
    std::filesystem::create_hard_link(pack, other);
    const ProfileWriteResult result = WriteProfileStrings(Section, Edits, U16(pack));
    EXPECT_FALSE(result);
    EXPECT_NE(ReasonText(result.reason).find("1 other name(s) (hard links)"), std::string::npos)
        << ReasonText(result.reason);
    EXPECT_EQ(ReadBytes(pack), Original);
    EXPECT_EQ(std::filesystem::hard_link_count(pack), 2U);
    const ProfileEntry same[] = {{u"START", u"Old"}};
    EXPECT_TRUE(WriteProfileStrings(Section, same, U16(pack)));
}

// A user who may write another user's file (through its group) cannot give a new file that
// owner: the save fails and the file keeps its owner, group and content.
TEST_F(SaveRights, AnotherUsersFileIsNotTakenOverBySavingIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make a file of another user";
    }
    constexpr uid_t Owner = 65533;
    constexpr uid_t Editor = 65534;
    const auto shared = folder.File("shared");
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    for (auto up = folder.Path(); up != up.parent_path() && up != "/tmp"; up = up.parent_path()) {
        std::filesystem::permissions(up, std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
    }
    const auto theirs = shared / "VelkZobrel.ini";
    WriteBytes(theirs, Original);
    ASSERT_EQ(::chown(theirs.c_str(), Owner, Editor), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), 0664), 0);
    ChildProcess editor([&] {
        if (::setgid(Editor) != 0 || ::setuid(Editor) != 0) {
            return ChildFailed;
        }
        const ProfileWriteResult result = WriteProfileStrings(Section, Edits, U16(theirs));
        std::fprintf(stderr, "%s\n", ReasonText(result.reason).c_str());
        return !result && ReasonText(result.reason).find("belongs to another user") !=
                              std::string::npos
                   ? ChildSucceeded
                   : ChildFailed;
    });
    const int status = editor.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == ChildSucceeded);
    struct stat after {};
    ASSERT_EQ(::stat(theirs.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, Owner);
    EXPECT_EQ(after.st_gid, Editor);
    EXPECT_EQ(after.st_mode & 07777, 0664U);
    EXPECT_EQ(ReadBytes(theirs), Original);
    EXPECT_EQ(FolderNames(shared), std::set<std::string>{"VelkZobrel.ini"});
}

} // namespace
