#pragma once

#include "customizer/EditorForm.h"

#include <optional>
#include <string>

struct ChosenPack {
    std::u16string path;
    std::u16string title; // the file's name without its directory
};

enum class PackDialogKind { Open, SaveAs };

// Asks for a pack file, starting in the current pack's directory; nothing when cancelled.
// Open accepts names of files that do not exist; Save As asks before an existing file is
// chosen. A name typed without extension is used exactly as typed.
std::optional<ChosenPack> AskForPackFile(PackDialogKind kind, const EditorForm& form);
