#pragma once

#include "customizer/PackPath.h"
#include "customizer/ScrollAxis.h"
#include "platform/Types.h"
#include "platform/windows/controls/Dialog.h"
#include "texts/LanguagePack.h"
#include "texts/ProfileString.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The editor's working area: a scrolling form of eleven labelled fields, one per pack key, that
// remembers which pack it edits. It is a child dialog of the frame and the frame's client view.
class EditorForm : public DialogImpl {
public:
    static constexpr int RowCount = static_cast<int>(PackKeyCount);
    static constexpr int FirstLabelId = 1101;
    static constexpr int FirstFieldId = 1201;
    static constexpr int ContentWidth = 475;
    static constexpr int ContentHeight = 455;

    // Reads the working directory: the default pack is the one there.
    EditorForm();

    HWND Create(HWND parent);

    // Tab and Shift+Tab between the fields; TRUE when the message was taken.
    BOOL PreTranslateMessage(MSG* msg);

    // The field that last had the keyboard focus, the first one until another gets it.
    HWND ActiveField() const { return activeField; }
    HWND Field(int row) const { return fields[static_cast<std::size_t>(row)]; }

    void NewPack();
    void SetPackPath(std::u16string_view path);
    // Every field is replaced; what the file lacks, or a file that cannot be read, gives empty
    // fields. A value longer than a field holds shows its first 259 characters.
    void LoadPack(std::u16string_view path);
    // Writes every non-empty field in one replacement of the file: all of them are saved, or
    // none and the file keeps every byte it held. A field that still shows the cut start of a
    // longer value, as the pack was opened, is left out when saving to that pack: writing it
    // would cut the value the user never changed.
    ProfileWriteResult SavePack();
    ProfileWriteResult SavePackAs(std::u16string_view path);

    const std::u16string& StartupDirectory() const { return startupDirectory; }
    const std::u16string& PackDirectory() const { return pack.directory; }
    const std::u16string& PackFileName() const { return pack.fileName; }
    std::u16string CurrentPackPath() const { return pack.Full(); }

    int ScrollX() const { return scrollX.Position(); }
    int ScrollY() const { return scrollY.Position(); }
    int ScrollRangeX() const { return scrollX.Range(); }
    int ScrollRangeY() const { return scrollY.Range(); }

    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    LRESULT OnInitDialog(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnFieldFocus(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnVScroll(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnHScroll(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnSize(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnHelp(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    void Scroll(int bar, ScrollAxis& axis, WPARAM wParam);
    void UpdateScrollBars();
    // At most capacity - 1 characters of the field's text.
    std::u16string FieldText(int row, std::size_t capacity = ProfileBufferCapacity) const;
    bool StillShowsCutValue(int row) const;

    std::array<HWND, PackKeyCount> fields{};
    ScrollAxis scrollX{ContentWidth};
    ScrollAxis scrollY{ContentHeight};
    std::u16string startupDirectory;
    PackPath pack;
    // The pack last opened, and for each row whose value there was longer than a field holds,
    // the cut text the field was given.
    std::u16string openedPack;
    std::array<std::optional<std::u16string>, PackKeyCount> cutOnOpen{};
    HWND activeField = nullptr;
};
