/*
 * Shows one language pack as rows of label and field, and moves its values between the file and
 * the edit controls. Opening fills every field and remembers which values had to be cut to fit;
 * saving gathers the fields and uses that memory to leave such values out. The pack path, the path
 * last opened and the cut texts are therefore changed together when a pack is opened or the form
 * is emptied. Two scroll axes hold the view's offset, and the window's scroll bars and child
 * controls are kept in step with them.
 */
#include "customizer/EditorForm.h"

#include "customizer/EditorResources.h"
#include "encoding/TextCodec.h"
#include "platform/editor/EditControl.h"
#include "platform/editor/ScrollBar.h"
#include "platform/windows/operations/WindowOperations.h"
#include "texts/SystemLocale.h"

#include <optional>
#include <vector>

namespace {

// The last of eleven rows starts at 15 + 40 * 10 = 415 and ends at 440, and the fields end at 110
// + 350 = 460. ContentHeight 455 and ContentWidth 475 leave 15 pixels beyond them, so a change
// here needs those constants changed too.
constexpr int RowTop = 15;
constexpr int RowPitch = 40;
constexpr int RowHeight = 25;
constexpr int LabelLeft = 15;
constexpr int LabelWidth = 70;
constexpr int FieldLeft = 110;
constexpr int FieldWidth = 350;

} // namespace

// startupDirectory is declared before pack in the class, so it already holds its value when pack
// copies from it; swapping the two members would break this.
EditorForm::EditorForm()
    : startupDirectory(WithTrailingSeparator(GetCurrentDirectoryW())), pack{startupDirectory,
                                                                            std::u16string(
                                                                                ::PackFileName)} {}

HWND EditorForm::Create(HWND parent) {
    return CreateModeless(parent, IDD_FORM);
}

BOOL EditorForm::PreTranslateMessage(MSG* msg) {
    return hwnd != nullptr ? IsDialogMessageW(hwnd, msg) : FALSE;
}

// Only the form changes here; no file is written. Forgetting the opened path and the cut texts
// makes the next save treat every non-empty field as the user's own text.
void EditorForm::NewPack() {
    pack = PackPath{startupDirectory, std::u16string(::PackFileName)};
    openedPack.clear();
    cutOnOpen = {};
    for (HWND field : fields) {
        SetWindowTextW(field, u"");
    }
}

void EditorForm::SetPackPath(std::u16string_view path) {
    pack = SplitPackPath(path);
}

void EditorForm::LoadPack(std::u16string_view path) {
    SetPackPath(path);
    // Taken from pack.Full() and not from the argument, because StillShowsCutValue compares it
    // with pack.Full() later and both must be put together the same way.
    openedPack = pack.Full();
    // Two characters more than a field holds tell a longer value apart, even where the cut
    // falls inside a surrogate pair.
    constexpr std::size_t FieldRoom = ProfileBufferCapacity - 1;
    const std::vector<std::optional<std::u16string>> values =
        ReadProfileStrings(PackSection, PackKeys, ProfileBufferCapacity + 2, openedPack);
    for (int row = 0; row < RowCount; ++row) {
        const auto index = static_cast<std::size_t>(row);
        std::u16string shown = values[index].value_or(std::u16string());
        // Drops the mark left by the pack opened before. With a room of 259, a value of 259
        // characters is shown whole and leaves no mark, while one of 260 is cut and its cut text
        // remembered.
        cutOnOpen[index].reset();
        if (shown.size() > FieldRoom) {
            shown = std::u16string(texts::CutText(shown, FieldRoom));
            cutOnOpen[index] = shown;
        }
        SetWindowTextW(Field(row), shown.c_str());
    }
}

ProfileWriteResult EditorForm::SavePack() {
    std::array<std::u16string, PackKeyCount> texts;
    std::vector<ProfileEntry> entries;
    for (int row = 0; row < RowCount; ++row) {
        const auto index = static_cast<std::size_t>(row);
        texts[index] = FieldText(row);
        // An emptied field adds no entry, so clearing a field is not a request to blank its key in
        // the file.
        if (!texts[index].empty() && !StillShowsCutValue(row)) {
            entries.push_back({PackKeys[index], texts[index]});
        }
    }
    ProfileWriteResult result = WriteProfileStrings(PackSection, entries, pack.Full());
    // A value refused names its field as the form shows it.
    for (int row = 0; !result && row < RowCount; ++row) {
        if (PackKeys[static_cast<std::size_t>(row)] == result.refusedKey) {
            std::u16string label(ProfileBufferCapacity, u'\0');
            const int length = GetWindowTextW(GetDlgItem(hwnd, FirstLabelId + row), label.data(),
                                              static_cast<int>(label.size()));
            label.resize(static_cast<std::size_t>(std::max(length, 0)));
            result.reason += u" It is the text of the field " + label + u".";
            break;
        }
    }
    return result;
}

// The new path is set before writing and stays set even if the write fails. With a path other than
// the opened one, cut values count as ordinary text and are written as shown.
ProfileWriteResult EditorForm::SavePackAs(std::u16string_view path) {
    SetPackPath(path);
    return SavePack();
}

std::u16string EditorForm::FieldText(int row, std::size_t capacity) const {
    std::u16string buffer(capacity, u'\0');
    // The capacity counts the terminating null, so a capacity of 260 returns at most 259
    // characters. A failed or empty read gives an empty string.
    const int count = GetWindowTextW(Field(row), buffer.data(), static_cast<int>(capacity));
    buffer.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    return buffer;
}

// The comparison is by content: text that was edited and then typed back to the same characters
// still counts as unchanged.
bool EditorForm::StillShowsCutValue(int row) const {
    const std::optional<std::u16string>& cut = cutOnOpen[static_cast<std::size_t>(row)];
    // One character beyond the field's room shows text typed after the cut.
    return cut && pack.Full() == openedPack && FieldText(row, ProfileBufferCapacity + 1) == *cut;
}

LRESULT EditorForm::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    static constexpr MessageMapEntry<EditorForm> Map[] = {
        OnMessage<EditorForm>(WM_INITDIALOG, &EditorForm::OnInitDialog),
        OnNotification<EditorForm>(EN_SETFOCUS, FirstFieldId, FirstFieldId + RowCount - 1,
                                   &EditorForm::OnFieldFocus),
        OnMessage<EditorForm>(WM_VSCROLL, &EditorForm::OnVScroll),
        OnMessage<EditorForm>(WM_HSCROLL, &EditorForm::OnHScroll),
        OnMessage<EditorForm>(WM_SIZE, &EditorForm::OnSize),
        OnMessage<EditorForm>(WM_HELP, &EditorForm::OnHelp),
    };
    return DispatchMessageMap<EditorForm>(*this, Map, message, wParam, lParam, handled);
}

LRESULT EditorForm::OnInitDialog(UINT, WPARAM, LPARAM, bool&) {
    for (int row = 0; row < RowCount; ++row) {
        auto& field = fields[static_cast<std::size_t>(row)];
        // A handle that is already set is kept; otherwise the control is found by its id, which
        // the dialog template numbers from FirstFieldId in row order.
        if (field == nullptr) {
            field = GetDlgItem(hwnd, FirstFieldId + row);
        }
        // What the pack file keeps of a value.
        SendMessageW(field, EM_LIMITTEXT, ProfileBufferCapacity - 1, 0);
    }
    activeField = fields[0];

    RECT client{};
    GetClientRect(hwnd, &client);
    EnableScrollBar(hwnd, SB_BOTH, ESB_ENABLE_BOTH);
    // Both axes must know the client size before the rows are placed, since the placement
    // subtracts their positions.
    scrollX.Reset(client.right - client.left);
    scrollY.Reset(client.bottom - client.top);
    UpdateScrollBars();

    for (int row = 0; row < RowCount; ++row) {
        const int top = RowTop + RowPitch * row - scrollY.Position();
        MoveWindow(GetDlgItem(hwnd, FirstLabelId + row), LabelLeft - scrollX.Position(), top,
                   LabelWidth, RowHeight, TRUE);
        MoveWindow(Field(row), FieldLeft - scrollX.Position(), top, FieldWidth, RowHeight, TRUE);
    }
    // The dialog then gives the focus to the first field.
    return TRUE;
}

LRESULT EditorForm::OnFieldFocus(UINT, WPARAM wParam, LPARAM, bool&) {
    const int id = LOWORD(wParam);
    for (int row = 0; row < RowCount; ++row) {
        if (GetDlgCtrlID(Field(row)) == id) {
            activeField = Field(row);
            break;
        }
    }
    return 0;
}

LRESULT EditorForm::OnVScroll(UINT, WPARAM wParam, LPARAM, bool&) {
    Scroll(SB_VERT, scrollY, wParam);
    return 0;
}

LRESULT EditorForm::OnHScroll(UINT, WPARAM wParam, LPARAM, bool&) {
    Scroll(SB_HORZ, scrollX, wParam);
    return 0;
}

void EditorForm::Scroll(int bar, ScrollAxis& axis, WPARAM wParam) {
    // The low word is the scroll request and the high word the thumb position, read as signed. An
    // empty result means there is nothing to do; a zero move still sets the bar's position below.
    const auto moved = axis.Request(LOWORD(wParam), static_cast<std::int16_t>(HIWORD(wParam)));
    if (!moved) {
        return;
    }
    if (*moved != 0) {
        // Moves the child controls together with the client area, so the rows need no new layout
        // after a scroll.
        ScrollWindow(hwnd, bar == SB_HORZ ? *moved : 0, bar == SB_VERT ? *moved : 0, nullptr,
                     nullptr);
    }
    SetScrollPos(hwnd, bar, axis.Position(), TRUE);
}

LRESULT EditorForm::OnSize(UINT, WPARAM, LPARAM lParam, bool&) {
    const int width = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    const int height = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    // A resize can shift the view as well as change the range; the returned distances are how far
    // the content has to follow.
    const int dx = scrollX.Resize(width);
    const int dy = scrollY.Resize(height);
    if (dx != 0 || dy != 0) {
        ScrollWindow(hwnd, dx, dy, nullptr, nullptr);
    }
    UpdateScrollBars();
    return 0;
}

// F1 in a field asks the frame for help.
LRESULT EditorForm::OnHelp(UINT message, WPARAM wParam, LPARAM lParam, bool&) {
    return SendMessageW(GetParent(hwnd), message, wParam, lParam);
}

void EditorForm::UpdateScrollBars() {
    // Ranges go in before positions, because the platform keeps a scroll position within the range
    // in force at that moment.
    SetScrollRange(hwnd, SB_HORZ, 0, scrollX.Range(), TRUE);
    SetScrollRange(hwnd, SB_VERT, 0, scrollY.Range(), TRUE);
    SetScrollPos(hwnd, SB_HORZ, scrollX.Position(), TRUE);
    SetScrollPos(hwnd, SB_VERT, scrollY.Position(), TRUE);
}
