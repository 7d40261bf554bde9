// Which session bus the programs name before the desktop starts: the session's own where it has
// one, else the user's standard socket, never an address that would start a bus of its own.
#include "platform/windows/controls/SessionBus.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets or clears one variable for the test's length and puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        Set(value);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { Set(previous); }

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    const char* name;
    std::optional<std::string> previous;
};

TEST(SessionBus, AddressEscapesEveryByteThatAnAddressReservesOrCannotHold) {
    EXPECT_EQ(SessionBusAddress("/run/user/1000/bus"), "unix:path=/run/user/1000/bus");
    EXPECT_EQ(SessionBusAddress("/tmp/a b,c=d;e%f/bus"),
              "unix:path=/tmp/a%20b%2cc%3dd%3be%25f/bus");
    EXPECT_EQ(SessionBusAddress("/tmp/\xc3\xa9/bus"), "unix:path=/tmp/%c3%a9/bus");
}

TEST(SessionBus, ANamedBusIsKeptAndOtherwiseTheStandardSocketIsNamed) {
    struct Case {
        std::optional<std::string> named;
        std::optional<std::string> runtime;
        std::string expected;
    };
    const std::string user = "/run/user/" + std::to_string(::getuid()) + "/bus";
    const Case cases[] = {
        {"unix:path=/tmp/session", "/tmp/runtime", "unix:path=/tmp/session"},
        {std::nullopt, "/tmp/run time", "unix:path=/tmp/run%20time/bus"},
        {"", "/tmp/runtime", "unix:path=/tmp/runtime/bus"},
        {std::nullopt, std::nullopt, "unix:path=" + user},
        {std::nullopt, "relative", "unix:path=" + user},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.expected);
        const ScopedVariable named("DBUS_SESSION_BUS_ADDRESS", test.named);
        const ScopedVariable runtime("XDG_RUNTIME_DIR", test.runtime);
        NameSessionBusWithoutAutolaunch();
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(address, test.expected);
    }
}

} // namespace
