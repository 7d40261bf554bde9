/*
 * Fills in DBUS_SESSION_BUS_ADDRESS in the process's own environment when it is unset or empty,
 * escaping the socket path on the way.
 */
#include "platform/windows/controls/SessionBus.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

std::string SessionBusAddress(std::string_view socketPath) {
    std::string address = "unix:path=";
    for (const char c : socketPath) {
        // Where char is signed, a byte above 127 would widen to a negative int and print as more
        // than two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= 'a' && byte <= 'z') || byte == '-' || byte == '_' ||
                           byte == '/' || byte == '.' || byte == '\\' || byte == '*';
        if (plain) {
            address.push_back(c);
        } else {
            // Room for '%', two hex digits and the terminating null: a space (0x20) becomes "%20".
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02x", byte);
            address += escaped;
        }
    }
    return address;
}

void NameSessionBusWithoutAutolaunch() {
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (named != nullptr && *named != '\0') {
        return;
    }
    // A missing or relative runtime directory is passed over: user 1000 then gets
    // /run/user/1000/bus.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime != nullptr && *runtime == '/'
                                   ? std::string(runtime)
                                   : "/run/user/" + std::to_string(::getuid());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", SessionBusAddress(folder + "/bus").c_str(), 1);
}
