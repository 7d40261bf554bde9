// Build step: writes the game's six synthesised sounds as data of the program, so that the
// program carries its sounds as resources and does not spend its start-up synthesising them.
// Usage: zobrel_make_game_sounds OUTPUT.cpp
#include "shell/resources/GameSounds.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Made by zobrel_make_game_sounds from the synthesised sounds; do not edit.\n"
           "#include \"shell/GameSoundData.h\"\n\nnamespace {\n";
    for (std::uint16_t id : game_resources::GameSoundIds) {
        const auto wave = game_resources::MakeGameSound(id);
        out << "const std::uint8_t Sound" << id << "[] = {";
        for (std::size_t i = 0; i < wave.size(); ++i) {
            out << (i % 24 == 0 ? "\n" : "") << static_cast<unsigned>(wave[i]) << ',';
        }
        out << "\n};\n";
    }
    out << "} // namespace\n\nstd::span<const std::uint8_t> GameSoundData(std::uint16_t id) {\n"
           "    switch (id) {\n";
    for (std::uint16_t id : game_resources::GameSoundIds) {
        out << "    case " << id << ":\n        return Sound" << id << ";\n";
    }
    out << "    default:\n        return {};\n    }\n}\n";
    out.close();
    return out ? 0 : 1;
}
