/*
 * Builds a complete mono PCM-style wave in memory: a 44-byte header followed by the samples, with
 * all numbers in little-endian order. Samples are written as one byte when bits is 8 and as two
 * bytes otherwise, so bits must be 8 or 16 for the header's sizes to match the data.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// A RIFF wave of a quiet 440 Hz tone, laid out as a sound file on disk would be.
inline std::vector<std::uint8_t> MakeTestWave(std::uint32_t sampleRate, std::uint16_t bits,
                                              double seconds, std::uint16_t format = 1) {
    const std::uint32_t frames = static_cast<std::uint32_t>(sampleRate * seconds);
    const std::uint32_t dataBytes = frames * (bits / 8);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(text[i]));
        }
    };
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes minus 8 is 36.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(1);
    u32(sampleRate);
    u32(sampleRate * (bits / 8));
    u16(bits / 8);
    u16(bits);
    tag("data");
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double value = 0.2 * std::sin(2 * 3.14159265358979 * 440 * i / sampleRate);
        // 8-bit samples are unsigned around 128, here 103 to 153; 16-bit ones are signed around 0,
        // here within 6553 either way.
        if (bits == 8) {
            out.push_back(static_cast<std::uint8_t>(128 + std::lround(value * 127)));
        } else {
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))));
        }
    }
    return out;
}
