/*
 * Builds the editor's main window around the form and turns menu, toolbar and key commands into
 * calls on it. Creation makes the bars, then the form, then joins the thread's message loop, and
 * only after that sizes and lays out the window. Keys reach the frame as a message filter before
 * normal dispatch; commands arrive through the message map, and what the map leaves unhandled goes
 * to the base frame. File commands let the form read or write the pack, then update the title and
 * report a save's outcome. Edit commands act on the form's remembered field.
 */
#include "customizer/EditorFrame.h"

#include "customizer/AboutDialog.h"
#include "customizer/EditorResources.h"
#include "customizer/PackFileDialog.h"
#include "encoding/PathCodec.h"
#include "platform/editor/EditControl.h"
#include "platform/editor/MessageBox.h"
#include "platform/editor/StandardCommands.h"
#include "platform/windows/controls/StatusBar.h"
#include "platform/windows/core/objects/ClassRegistration.h"
#include "platform/windows/operations/WindowOperations.h"

#include <algorithm>

namespace {

constexpr char16_t FrameClassName[] = u"ZobrelCustomizerFrame";
constexpr DWORD FrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr DWORD FrameExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
// The CCS flags stop the bars from sizing and placing themselves against their parent, which
// leaves that to the rebar holding them.
constexpr DWORD BarStyle = WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;
constexpr UINT CommandBarBandId = 60160;

bool RegisterFrameClass() {
    return EnsureWindowClass(FrameClassName, 0, [] {
        const HICON icon = LoadIconW(nullptr, IDR_MAINFRAME);
        return ClassIcons{icon, icon};
    });
}

// The rectangle starts at zero, so a window that cannot be measured adds no height.
int Height(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect.bottom - rect.top;
}

} // namespace

// Covers a frame that goes away without OnDestroy having run. OnDestroy clears the flag, so the
// loop is not asked twice to forget this object, and the loop never keeps a pointer to a dead
// frame.
EditorFrame::~EditorFrame() {
    if (registeredWithLoop && MessageLoop::Current() != nullptr) {
        MessageLoop::Current()->RemoveMessageFilter(this);
        MessageLoop::Current()->RemoveIdleStep(this);
    }
}

HWND EditorFrame::CreateFrame() {
    if (!RegisterFrameClass()) {
        return nullptr;
    }
    accelerators = LoadAcceleratorsW(nullptr, IDR_MAINFRAME);
    // The default position and empty title are provisional: OnCreate sets the title and FitToForm
    // the final place before this call returns.
    return CreateEx(FrameExStyle, FrameClassName, u"", FrameStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, 0);
}

void EditorFrame::ShowFrame(int showCommand) {
    ShowWindow(hwnd, showCommand);
    // The form put the focus into its first field while the frame was still hidden.
    SetFocus(form.ActiveField());
}

bool EditorFrame::PreTranslateMessage(MSG& message) {
    if (hwnd == nullptr) {
        return false;
    }
    // Accelerators are aimed at the frame, so Ctrl+S works while an edit field has the focus. They
    // come before the form, whose dialog handling could otherwise take the key first.
    if (TranslateAcceleratorW(hwnd, accelerators, &message) != 0) {
        return true;
    }
    return form.PreTranslateMessage(&message) != FALSE;
}

// The toolbar has no entries of its own in the check-mark table, so idle time has nothing to
// refresh.
bool EditorFrame::OnIdle() {
    return false;
}

LRESULT EditorFrame::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    static constexpr MessageMapEntry<EditorFrame> Map[] = {
        OnMessage<EditorFrame>(WM_CREATE, &EditorFrame::OnCreate),
        OnCommand<EditorFrame>(ID_FILE_NEW, &EditorFrame::OnFileNew),
        OnCommand<EditorFrame>(ID_FILE_OPEN, &EditorFrame::OnFileOpen),
        OnCommand<EditorFrame>(ID_FILE_SAVE, &EditorFrame::OnFileSave),
        OnCommand<EditorFrame>(ID_FILE_SAVE_AS, &EditorFrame::OnFileSaveAs),
        OnCommand<EditorFrame>(ID_APP_EXIT, &EditorFrame::OnAppExit),
        OnCommand<EditorFrame>(ID_EDIT_CUT, &EditorFrame::OnEditCut),
        OnCommand<EditorFrame>(ID_EDIT_COPY, &EditorFrame::OnEditCopy),
        OnCommand<EditorFrame>(ID_EDIT_PASTE, &EditorFrame::OnEditPaste),
        OnCommand<EditorFrame>(ID_VIEW_TOOLBAR, &EditorFrame::OnViewToolbar),
        OnCommand<EditorFrame>(ID_VIEW_STATUS_BAR, &EditorFrame::OnViewStatusBar),
        OnCommand<EditorFrame>(ID_APP_ABOUT, &EditorFrame::OnAppAbout),
        OnMessage<EditorFrame>(WM_HELP, &EditorFrame::OnAppAbout),
        OnMessage<EditorFrame>(WM_SETFOCUS, &EditorFrame::OnSetFocus),
        OnMessage<EditorFrame>(WM_DESTROY, &EditorFrame::OnDestroy),
    };
    const LRESULT result =
        DispatchMessageMap<EditorFrame>(*this, Map, message, wParam, lParam, handled);
    // A message handled by the map stops here. The rest, including sizing and painting, goes to
    // the base class, so a handler added to the map replaces the base behaviour unless it forwards
    // the message as OnDestroy does.
    if (handled) {
        return result;
    }
    return ProcessFrameMessage(message, wParam, lParam, handled);
}

// Returning -1 makes window creation fail, and CreateFrame then returns null. Both such exits come
// before the frame joins the loop, so a failed creation leaves nothing registered.
LRESULT EditorFrame::OnCreate(UINT, WPARAM, LPARAM, bool&) {
    SetTitle(::PackFileName);

    reBar = CreateReBar(hwnd, WS_VISIBLE | RBS_VARHEIGHT | RBS_BANDBORDERS | RBS_AUTOSIZE,
                        ID_VIEW_TOOLBAR);
    commandBar = CreateCommandBar(reBar, BarStyle, IDR_MAINFRAME, IDR_MAINFRAME, 0);
    toolbar = CreateToolbar(reBar, BarStyle | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, IDR_MAINFRAME,
                            ID_VIEW_TOOLBAR);
    if (reBar == nullptr || commandBar == nullptr || toolbar == nullptr) {
        return -1;
    }
    AddReBarBand(reBar, commandBar, CommandBarBandId);
    // ShowReBarBand finds the toolbar by this same band id when the user hides or shows it.
    AddReBarBand(reBar, toolbar, ToolbarBandId);

    char16_t ready[64] = {};
    LoadStringW(nullptr, IDS_READY, ready, 64);
    statusBar = CreateStatusWindowW(static_cast<LONG>(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP),
                                    ready, hwnd, ID_VIEW_STATUS_BAR);

    // The form becomes the client view, which the base frame's layout fits between the bars.
    clientView = form.Create(hwnd);
    if (clientView == nullptr) {
        return -1;
    }

    // Both marks start set to match the bars, which are created visible, and toolbarVisible, which
    // starts true.
    CheckCommandBarItem(commandBar, ID_VIEW_TOOLBAR, TRUE);
    CheckCommandBarItem(commandBar, ID_VIEW_STATUS_BAR, TRUE);

    if (MessageLoop* loop = MessageLoop::Current(); loop != nullptr) {
        loop->AddMessageFilter(this);
        loop->AddIdleStep(this);
        // Set only when a loop exists; the destructor and OnDestroy rely on it to undo exactly
        // what was done here.
        registeredWithLoop = true;
    }

    // The window gets its final size first, so that the layout places the bars and the form once
    // for that size. The bars must exist by now, as their heights are measured.
    FitToForm();
    UpdateLayout();
    return 0;
}

void EditorFrame::FitToForm() {
    // The client area asked for is 15 pixels more each way than the form's content of 475 by 455.
    RECT rect{0, 0, 490, 470};
    // FALSE says there is no native menu: the menu is a command bar window, whose height is added
    // below.
    AdjustWindowRectEx(&rect, FrameStyle, FALSE, FrameExStyle);
    rect.bottom += Height(commandBar);
    rect.bottom += ReBarHeight(reBar);
    rect.bottom += Height(statusBar);
    // This limits the bottom edge, not the height. The top is negative once the caption and border
    // are added: at -31, the window can be 600 + 31 = 631 tall.
    rect.bottom = std::min<std::int32_t>(rect.bottom, 600);

    RECT workArea{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // A work area from 0 to 1920 and a window 500 wide give x = (1920 - 500) / 2 = 710.
    int x = workArea.left + ((workArea.right - workArea.left) - width) / 2;
    int y = workArea.top + ((workArea.bottom - workArea.top) - height) / 2;
    // Inside the work area, its top left corner first.
    x = std::max<int>(workArea.left, std::min<int>(x, workArea.right - width));
    // The outer max wins when the window is too tall. With a work area from 0 to 400 and a height
    // of 500, y starts at -50, becomes -100 and ends at 0, so the title bar stays in reach.
    y = std::max<int>(workArea.top, std::min<int>(y, workArea.bottom - height));
    MoveWindow(hwnd, x, y, width, height, TRUE);
}

void EditorFrame::SetTitle(std::u16string_view fileName) {
    std::u16string title(ApplicationName);
    title += u" - ";
    title += texts::ReadablePath(fileName);
    SetWindowTextW(hwnd, title.c_str());
}

void EditorFrame::ReportSave(const ProfileWriteResult& result) {
    // There are three outcomes: a plain success stays silent, a success that could not be synced
    // gives a warning, and a failure gives an error with its reason.
    if (result && !result.unsynced) {
        return;
    }
    if (result) {
        // Saved, but not known to be on disk: the user may want to save again or check the disk.
        MessageBoxW(hwnd, result.reason.c_str(), std::u16string(ApplicationName).c_str(),
                    MB_OK | MB_ICONWARNING);
        return;
    }
    std::u16string text = u"The language pack could not be saved to\n";
    text += texts::ReadablePath(form.CurrentPackPath());
    text += u"\n\n";
    text += result.reason;
    // A save replaces the file through a new one beside it, so a folder that takes no new files
    // fails it even where the file itself may be written: name the folder then.
    if (result.folderReadOnly) {
        // An empty directory means the path is relative, so the message names the working folder
        // as a dot.
        const std::u16string folder = form.PackDirectory().empty() ? u"." : form.PackDirectory();
        text += u"\n\nThe folder " + texts::ReadablePath(folder) +
                u" is read-only: save the pack elsewhere with Save As.";
    }
    MessageBoxW(hwnd, text.c_str(), std::u16string(ApplicationName).c_str(), MB_OK | MB_ICONERROR);
}

LRESULT EditorFrame::OnFileNew(UINT, WPARAM, LPARAM, bool&) {
    form.NewPack();
    SetTitle(::PackFileName);
    return 0;
}

LRESULT EditorFrame::OnFileOpen(UINT, WPARAM, LPARAM, bool&) {
    // An empty result leaves the form, the path and the title as they were.
    if (const auto chosen = AskForPackFile(PackDialogKind::Open, form); chosen) {
        form.LoadPack(chosen->path);
        SetTitle(chosen->title);
    }
    return 0;
}

LRESULT EditorFrame::OnFileSave(UINT, WPARAM, LPARAM, bool&) {
    ReportSave(form.SavePack());
    return 0;
}

LRESULT EditorFrame::OnFileSaveAs(UINT, WPARAM, LPARAM, bool&) {
    if (const auto chosen = AskForPackFile(PackDialogKind::SaveAs, form); chosen) {
        const ProfileWriteResult result = form.SavePackAs(chosen->path);
        // The title changes even after a failed save, because the form already keeps the new path.
        // It is set before ReportSave, whose message box blocks until it is answered.
        SetTitle(chosen->title);
        ReportSave(result);
    }
    return 0;
}

LRESULT EditorFrame::OnAppExit(UINT, WPARAM, LPARAM, bool&) {
    // Posted and not sent, so this command finishes before the window starts to close, and Exit
    // takes the same route as the close button.
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return 0;
}

LRESULT EditorFrame::OnEditCut(UINT, WPARAM, LPARAM, bool&) {
    // Uses the remembered field and not the current focus, which may be elsewhere while a menu or
    // toolbar command runs.
    SendMessageW(form.ActiveField(), WM_CUT, 0, 0);
    return 0;
}

LRESULT EditorFrame::OnEditCopy(UINT, WPARAM, LPARAM, bool&) {
    SendMessageW(form.ActiveField(), WM_COPY, 0, 0);
    return 0;
}

LRESULT EditorFrame::OnEditPaste(UINT, WPARAM, LPARAM, bool&) {
    SendMessageW(form.ActiveField(), WM_PASTE, 0, 0);
    return 0;
}

LRESULT EditorFrame::OnViewToolbar(UINT, WPARAM, LPARAM, bool&) {
    toolbarVisible = !toolbarVisible;
    // Hiding the toolbar hides only its band and leaves the menu's band in place; the flag records
    // the state and also drives the check mark.
    ShowReBarBand(reBar, ToolbarBandId, toolbarVisible ? TRUE : FALSE);
    CheckCommandBarItem(commandBar, ID_VIEW_TOOLBAR, toolbarVisible ? TRUE : FALSE);
    UpdateLayout();
    return 0;
}

LRESULT EditorFrame::OnViewStatusBar(UINT, WPARAM, LPARAM, bool&) {
    // Reads the bar's own style bit. IsWindowVisible would also depend on the frame being visible.
    const bool show = (static_cast<DWORD>(GetWindowLongW(statusBar, GWL_STYLE)) & WS_VISIBLE) == 0;
    ShowWindow(statusBar, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    CheckCommandBarItem(commandBar, ID_VIEW_STATUS_BAR, show ? TRUE : FALSE);
    // Gives the space of a hidden bar to the form, or takes it back when the bar is shown.
    UpdateLayout();
    return 0;
}

LRESULT EditorFrame::OnAppAbout(UINT, WPARAM, LPARAM, bool&) {
    AboutDialog about;
    // F1 and the menu command both come here. The active window owns the box, and so decides where
    // it is centred; the frame stands in when this thread has no active window.
    HWND owner = GetActiveWindow();
    about.DoModal(owner != nullptr ? owner : hwnd, IDD_ABOUTBOX);
    return TRUE;
}

// The frame itself never keeps the keyboard: it goes on to the field that had it last.
LRESULT EditorFrame::OnSetFocus(UINT, WPARAM, LPARAM, bool&) {
    SetFocus(form.ActiveField());
    return 0;
}

LRESULT EditorFrame::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // Leaves the loop while the window is still being destroyed, then clears the flag so the
    // destructor does nothing more.
    if (registeredWithLoop && MessageLoop::Current() != nullptr) {
        MessageLoop::Current()->RemoveMessageFilter(this);
        MessageLoop::Current()->RemoveIdleStep(this);
        registeredWithLoop = false;
    }
    // The message is passed on so that the base frame's own handling of destruction still runs.
    return ProcessFrameMessage(message, wParam, lParam, handled);
}
