// Every test process runs in a home of its own: HOME, the XDG folders and TMPDIR point into a
// fresh folder that is removed when the process ends. No test then reads the user's settings or
// leaves any behind (Qt's file dialog keeps its history in the configuration folder), and
// nothing a test makes stays in /tmp.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

class OwnHome {
public:
    OwnHome() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = (base != nullptr && *base != 0 ? std::string(base) : "/tmp");
        pattern += "/zobrel-test-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        root = pattern;
        constexpr std::array<std::pair<const char*, const char*>, 7> folders{{
            {"HOME", "home"},
            {"XDG_CONFIG_HOME", "config"},
            {"XDG_CACHE_HOME", "cache"},
            {"XDG_DATA_HOME", "data"},
            {"XDG_STATE_HOME", "state"},
            {"XDG_RUNTIME_DIR", "runtime"},
            {"TMPDIR", "tmp"},
        }};
        for (const auto& [variable, name] : folders) {
            const std::filesystem::path folder = root / name;
            std::error_code error;
            std::filesystem::create_directory(folder, error);
            // The runtime folder must be the user's alone.
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
            setenv(variable, folder.c_str(), 1);
        }
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;
    ~OwnHome() {
        if (!root.empty()) {
            std::error_code error;
            std::filesystem::remove_all(root, error);
        }
    }

private:
    std::filesystem::path root;
};

// Made before main and removed after it, around everything the tests do.
const OwnHome home;

} // namespace
