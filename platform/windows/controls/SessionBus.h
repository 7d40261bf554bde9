#pragma once

#include <string>
#include <string_view>

// Qt's accessibility bridge (and its menu bar and tray support) ask for the D-Bus session bus as
// the application starts. Where no bus is named, the bus library would start
// `dbus-launch --autolaunch`, a program and a bus daemon of its own for the display, on every
// start: a tenth of the start-up, and a daemon left behind. Called before the application is
// created, this names the user's standard bus instead ($XDG_RUNTIME_DIR/bus), which is what the
// library finds first anyway: a session that has a bus keeps it, and one without fails at once.
//
// Screen readers are reached as before wherever a session has a bus: a DBUS_SESSION_BUS_ADDRESS
// already set is left alone, and the standard bus is used when it is there.
void NameSessionBusWithoutAutolaunch();

// The address that names the bus socket at `socketPath`, with the bytes that an address must not
// hold unescaped written as %XX.
std::string SessionBusAddress(std::string_view socketPath);
