#pragma once

#include "platform/Types.h"

#include <span>

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

// One key of an accelerator table: a virtual key with its modifiers, and the command it sends.
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

using AcceleratorTable = std::span<const ACCEL>;
