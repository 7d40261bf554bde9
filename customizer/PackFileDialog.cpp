/*
 * Shows the platform's open or save dialog for language pack files, owned by the active window,
 * and returns the chosen path and title, or nothing when the dialog reports no choice.
 */
#include "customizer/PackFileDialog.h"

#include "platform/editor/FileDialog.h"
#include "platform/windows/operations/WindowOperations.h"

std::optional<ChosenPack> AskForPackFile(PackDialogKind kind, const EditorForm& form) {
    OPENFILENAMEW dialog;
    dialog.hwndOwner = GetActiveWindow();
    // Label and pattern each need their own NUL, appended as a character because one inside a
    // literal would end the string there.
    dialog.filter = std::u16string(u"Language Pack File (*.ini)") + u'\0' + u"*.ini" + u'\0';
    dialog.filterIndex = 1;
    dialog.file = form.PackDirectory() + u"*.ini";
    dialog.initialDir = form.StartupDirectory();
    dialog.title = u"Open Velk Zobrel Language Pack File";
    dialog.flags =
        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
    const BOOL chosen =
        kind == PackDialogKind::Open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
    if (!chosen) {
        return std::nullopt;
    }
    return ChosenPack{dialog.file, dialog.fileTitle};
}
