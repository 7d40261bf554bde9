/*
 * Builds and recognises the temporary names that belong to one file. The constructor fixes the
 * prefix, and the other methods share one tail of eight characters and a mark, so a change to its
 * length or alphabet must reach them all. Numbered names pass IsOurs too, since digits are in the
 * alphabet.
 */
#include "savefile/SaveNames.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <unistd.h>

namespace texts {

namespace {

constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t RandomLength = 8;
constexpr char Mark = '~';

// Never ends inside a UTF-8 sequence, so that a cut name still reads as text.
std::string_view CutName(std::string_view name, std::size_t room) {
    if (name.size() <= room) {
        return name;
    }
    std::size_t end = room;
    // name[end] is the first byte dropped; a continuation byte there means the cut splits a
    // character. "aé" is three bytes, so room 2 steps back to 1 and leaves "a".
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

std::string Digest(std::string_view name) {
    std::uint32_t hash = 2166136261U; // FNV-1a
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    std::string text;
    for (int i = 0; i < 8; ++i) {
        // Takes the highest four bits first and keeps leading zeros, so the length is always
        // eight.
        text.push_back("0123456789abcdef"[(hash >> (28 - 4 * i)) & 0xF]);
    }
    return text;
}

} // namespace

SaveNames::SaveNames(std::string_view fileName, std::size_t longestName) {
    const std::size_t fixed = 2 + RandomLength + 1; // the dots, the random part, the mark
    // The floor of 27 keeps the subtraction below from wrapping: 27 - 11 - 8 - 1 leaves 7 bytes of
    // name. With a limit of 255, names up to 244 bytes stay whole and longer ones are cut to at
    // most 235.
    const std::size_t longest = std::max<std::size_t>(longestName, fixed + 16);
    // Built by appending: g++ at -O3 takes the concatenation of a literal and a temporary for an
    // overlapping copy (-Wrestrict).
    prefix.push_back('.');
    if (fileName.size() + fixed <= longest) {
        prefix.append(fileName);
    } else {
        const std::string digest = Digest(fileName);
        prefix.append(CutName(fileName, longest - fixed - digest.size() - 1));
        prefix.push_back('.');
        prefix.append(digest);
    }
    prefix.push_back('.');
}

std::string SaveNames::Make(unsigned attempt) const {
    auto mix =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The attempt number separates calls that read the same clock value, and the process id
    // separates programs.
    mix ^= (static_cast<std::uint64_t>(::getpid()) << 32) ^ (attempt * 0x9E3779B97F4A7C15ULL);
    std::string name = prefix;
    for (std::size_t i = 0; i < RandomLength; ++i) {
        name.push_back(Letters[mix % Letters.size()]);
        mix /= Letters.size();
    }
    name.push_back(Mark);
    return name;
}

std::string SaveNames::Numbered(unsigned attempt) const {
    std::string digits = std::to_string(attempt);
    std::string name = prefix;
    // Attempt 7 becomes "00000007"; names stay distinct up to attempt 99999999, as only eight
    // digits fit.
    name.append(RandomLength - std::min(RandomLength, digits.size()), '0');
    name.append(digits, 0, RandomLength);
    name.push_back(Mark);
    return name;
}

bool SaveNames::IsOurs(std::string_view name) const {
    // The exact length keeps files with a shared beginning apart: ".a.b." also starts with ".a.",
    // but its names are two characters longer.
    if (name.size() != prefix.size() + RandomLength + 1 || !name.starts_with(prefix) ||
        name.back() != Mark) {
        return false;
    }
    const std::string_view random = name.substr(prefix.size(), RandomLength);
    return std::all_of(random.begin(), random.end(),
                       [](char c) { return Letters.find(c) != std::string_view::npos; });
}

} // namespace texts
