#pragma once

#include "customizer/EditorForm.h"
#include "platform/editor/FrameResources.h"
#include "platform/editor/FrameWindow.h"
#include "platform/windows/core/loop/MessageLoop.h"

#include <string>
#include <string_view>

// The editor's main window: menu bar, toolbar, status bar and the form as its client view. It
// filters the thread's keys (accelerators first, then the form's Tab keys) and runs the
// commands of the menus, the toolbar and the accelerators.
class EditorFrame : public FrameWindowImpl, public MessageFilter, public IdleHandler {
public:
    static constexpr std::u16string_view ApplicationName = u"Velk Zobrel Customizer 1.0";
    static constexpr UINT ToolbarBandId = 60161;

    EditorFrame() = default;
    ~EditorFrame() override;

    // Creates the window, sized for the form and centred on the desktop; null on failure.
    HWND CreateFrame();

    // Shows the window with the keyboard focus in the active field.
    void ShowFrame(int showCommand);

    EditorForm& Form() { return form; }
    bool IsToolbarVisible() const { return toolbarVisible; }

    bool PreTranslateMessage(MSG& message) override;
    bool OnIdle() override;
    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnFileNew(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnFileOpen(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnFileSave(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnFileSaveAs(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnAppExit(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnEditCut(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnEditCopy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnEditPaste(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnViewToolbar(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnViewStatusBar(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnAppAbout(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnSetFocus(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    void SetTitle(std::u16string_view fileName);
    void FitToForm();
    // Reports a save that failed, naming the file and the reason, or one whose new content is in
    // place but whose folder could not be synced.
    void ReportSave(const ProfileWriteResult& result);

    EditorForm form;
    HACCEL accelerators = nullptr;
    bool toolbarVisible = true;
    bool registeredWithLoop = false;
};
