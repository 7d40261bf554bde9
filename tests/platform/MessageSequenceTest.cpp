/*
 * Performs window operations as rows of a table and compares the messages they cause with a stated
 * list. A Scene owns a row's windows, maps handles to names and keeps one log for all of them.
 * Helper functions bring the scene to the state a row starts from and clear the log, since
 * messages from the setup would otherwise count as the row's. Dialog rows do their work inside the
 * modal loop. At the end the log and the expectation are both turned into text lines, limited to
 * the watched messages, and compared.
 */
#include "platform/editor/CommonControls.h"
#include "platform/windows/controls/Dialog.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/core/state/WindowSystem.h"
#include "platform/windows/operations/WindowOperations.h"
#include "tests/platform/support/RecordingWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// The messages each operation of the programs sends, in the order the window system documents
// them and with the parameters that matter. Each row watches a set of messages and compares
// what the windows it names received, in one log across all of them.

namespace {

// The question dialog posts this to itself to run the row's action once its modal loop is turning.
constexpr UINT Act = WM_APP + 2;
constexpr int OkId = IDOK;
constexpr int CancelId = IDCANCEL;
constexpr int FieldId = 100;

// Keeps raw handles; names are looked up only when the log is printed. Names are not removed when
// a window goes, so a WM_DESTROY entry can still be printed by name.
struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A parameter as a row states it: a number, a named window's handle, or not compared.
struct Param {
    // Any is the default, so a parameter that a row leaves out is not compared.
    enum class Kind { Any, Value, Window } kind = Kind::Any;
    std::uintptr_t value = 0;
    std::string window;
};
Param Value(std::uintptr_t value) {
    return {Param::Kind::Value, value, {}};
}
Param Window(std::string name) {
    return {Param::Kind::Window, 0, std::move(name)};
}

struct Expected {
    std::string window;
    UINT message;
    Param wParam = {};
    Param lParam = {};
};

std::string MessageName(UINT message) {
    static const std::map<UINT, std::string> names = {
        {WM_CREATE, "WM_CREATE"},   {WM_DESTROY, "WM_DESTROY"},   {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},       {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_CLOSE, "WM_CLOSE"},     {WM_KEYDOWN, "WM_KEYDOWN"},   {WM_INITDIALOG, "WM_INITDIALOG"},
        {WM_COMMAND, "WM_COMMAND"}, {WM_HELP, "WM_HELP"},         {EM_SETSEL, "EM_SETSEL"}};
    const auto found = names.find(message);
    // A message without a name here prints as its number. Recorded and stated lines both go
    // through this function, so they still match.
    return found != names.end() ? found->second : std::to_string(message);
}

// The windows of one row by name, with one log of what all of them received.
class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // The windows go while the log they write their last messages to is still there.
    ~Scene() { windows_.clear(); }

    // A generic window of the test class; its messages are logged from before WM_CREATE.
    HWND Make(const std::string& name, DWORD style, HWND parent, RECT rect, UINT id = 0) {
        auto window = std::make_unique<LoggedWindow>(*this, name);
        LoggedWindow& made = *window;
        // Stored before the window is created, so that the scene owns the object by the time it
        // receives its first messages.
        windows_.push_back(std::move(window));
        // The rectangle gives edges while CreateEx takes a size: {10, 10, 110, 60} becomes 100 by
        // 50 at (10, 10).
        made.CreateEx(0, TestWindowClass(), u"", style, rect.left, rect.top, rect.right - rect.left,
                      rect.bottom - rect.top, parent, id);
        return made.hwnd;
    }
    // A control (a button, say) or a dialog's item, logged from now on.
    HWND Watch(const std::string& name, HWND control) {
        WindowObject* window = LiveWindow(control);
        if (window == nullptr) {
            ADD_FAILURE() << name << " is no window";
            return nullptr;
        }
        names_[control] = name;
        // The control's own procedure is kept and called after logging, so messages it sends while
        // handling one are logged after the one that caused them. A control without a procedure
        // gets the default handling. The new procedure holds a pointer to the scene, so the
        // control must not outlive it.
        WindowProcedure inner = window->procedure;
        window->procedure = [this, inner](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            Log(hwnd, message, wParam, lParam);
            return inner ? inner(hwnd, message, wParam, lParam)
                         : DefWindowProcW(hwnd, message, wParam, lParam);
        };
        return control;
    }
    void Name(const std::string& name, HWND window) { names_[window] = name; }
    void Log(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (logging_) {
            log_.push_back({window, message, wParam, lParam});
        }
    }
    // What follows (the end of a dialog, say) is not part of the row.
    void Stop() { logging_ = false; }
    void Clear() { log_.clear(); }
    // The map is keyed by handle, so finding a name means a search. An unknown name gives null,
    // which the dialog uses to tell whether it has a field.
    HWND operator[](const std::string& name) const {
        for (const auto& [handle, known] : names_) {
            if (known == name) {
                return handle;
            }
        }
        return nullptr;
    }

    std::vector<std::string> Recorded(const std::vector<UINT>& watched) const {
        std::vector<std::string> lines;
        for (const Logged& entry : log_) {
            const auto name = names_.find(entry.window);
            // Entries of windows without a name and messages the row does not watch are left out.
            // The others become four words, for example "ok WM_SETFOCUS frame 0x0".
            if (name == names_.end() ||
                std::find(watched.begin(), watched.end(), entry.message) == watched.end()) {
                continue;
            }
            // The cast makes a negative lParam print as the same unsigned number as an expected
            // value: -1 shows with all bits set on both sides.
            lines.push_back(name->second + " " + MessageName(entry.message) + " " +
                            Text(entry.wParam) + " " + Text(static_cast<WPARAM>(entry.lParam)));
        }
        return lines;
    }
    // The expected lines, each parameter not compared taken from the recorded line at its place.
    std::vector<std::string> Stated(const std::vector<Expected>& expected,
                                    const std::vector<UINT>& watched) const {
        const std::vector<std::string> recorded = Recorded(watched);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            std::vector<std::string> fields;
            if (i < recorded.size()) {
                // The recorded line is split at blanks back into its four words, so window names
                // must not contain blanks.
                std::istringstream split(recorded[i]);
                for (std::string field; split >> field;) {
                    fields.push_back(field);
                }
            }
            // When fewer lines were recorded than expected, the uncompared parameters show as "?",
            // and the missing messages can be read from the failure. Surplus recorded lines get no
            // stated line, so the lists differ in length and the row fails as well.
            fields.resize(4, "?");
            const Expected& e = expected[i];
            lines.push_back(e.window + " " + MessageName(e.message) + " " +
                            Text(e.wParam, fields[2]) + " " + Text(e.lParam, fields[3]));
        }
        return lines;
    }

private:
    class LoggedWindow : public WindowImpl {
    public:
        LoggedWindow(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}
        ~LoggedWindow() override {
            // A row may have destroyed the window already, or it went with its parent; only one
            // that is still alive is destroyed here.
            if (IsWindow(hwnd)) {
                DestroyWindow(hwnd);
            }
        }
        LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
            if (message == WM_CREATE) {
                // CreateEx has not returned yet, so this is where the name becomes known early
                // enough for code that runs during creation.
                scene_.Name(name_, hwnd);
            }
            scene_.Log(hwnd, message, wParam, lParam);
            // Logging only looks on: the message still goes to the default handling.
            handled = false;
            return 0;
        }

    private:
        Scene& scene_;
        std::string name_;
    };

    std::string Text(std::uintptr_t value) const {
        const auto name = names_.find(reinterpret_cast<HWND>(value));
        // A value that is the handle of a named window prints as that name. Zero is kept out, so
        // "no window" prints as 0x0.
        if (value != 0 && name != names_.end()) {
            return name->second;
        }
        std::ostringstream text;
        text << "0x" << std::hex << value;
        return text.str();
    }
    std::string Text(const Param& param, const std::string& recorded) const {
        switch (param.kind) {
        case Param::Kind::Value:
            // Printed by the same function as recorded values, so SIZE_RESTORED, which is 0,
            // becomes "0x0" on both sides.
            return Text(param.value);
        case Param::Kind::Window:
            return param.window;
        default:
            // Repeating the recorded word makes this parameter equal whatever it was.
            return recorded;
        }
    }

    std::vector<std::unique_ptr<LoggedWindow>> windows_;
    std::map<HWND, std::string> names_;
    std::vector<Logged> log_;
    bool logging_ = true;
};

HWND MakeButton(Scene& scene, const std::string& name, HWND parent, int id, int x) {
    HWND button = CreateWindowExW(0, u"BUTTON", u"Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x,
                                  10, 60, 24, parent, static_cast<UINT>(id), nullptr, nullptr);
    // Watching starts only now, so the messages of the button's creation are not in the log.
    return scene.Watch(name, button);
}

// A frame shown and active, as the programs' main windows are when the user works in them.
HWND MakeActiveFrame(Scene& scene) {
    HWND frame = scene.Make("frame", WS_OVERLAPPEDWINDOW, nullptr, RECT{40, 40, 340, 240});
    // An ASSERT cannot be used in a function that returns a value, so a failure here is reported
    // and the row goes on.
    EXPECT_TRUE(ShowAndActivate(frame));
    return frame;
}

// An active frame with the buttons "first" and "second", the first focused; the log starts
// after that.
HWND MakeFrameWithTwoButtons(Scene& scene) {
    HWND frame = MakeActiveFrame(scene);
    // The buttons are 60 wide and start at 10 and 80, so they do not overlap. The first gets the
    // focus before the second exists, and Clear then drops these focus messages.
    SetFocus(MakeButton(scene, "first", frame, 1, 10));
    MakeButton(scene, "second", frame, 2, 80);
    scene.Clear();
    return frame;
}

// OK and Cancel, with a filled field before them when withField.
DialogTemplate QuestionTemplate(bool withField) {
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.cx = 160;
    dialog.cy = 60;
    dialog.caption = u"Question";
    dialog.items = {
        {u"BUTTON", OkId, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, u"OK", 0, 20, 35, 50, 14},
        {u"BUTTON", CancelId, WS_VISIBLE | WS_TABSTOP, 0, u"Cancel", 0, 90, 35, 50, 14},
    };
    if (withField) {
        // Put in front of the buttons, which makes the field the first control and so the one that
        // gets the first focus.
        dialog.items.insert(dialog.items.begin(), {u"EDIT", FieldId, WS_VISIBLE | WS_TABSTOP, 0,
                                                   u"Filled", 0, 20, 10, 120, 14});
    }
    return dialog;
}

// A modal dialog that names itself and its items before WM_INITDIALOG returns, and once its
// loop runs and its first control has the keyboard, does what the row asks.
class QuestionDialog : public DialogImpl {
public:
    QuestionDialog(Scene& scene, std::function<void(Scene&)> inLoop, bool logTheEnd)
        : scene_(scene), inLoop_(std::move(inLoop)), logTheEnd_(logTheEnd) {}

    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        if (message == WM_INITDIALOG) {
            // At WM_INITDIALOG the items exist but none has been given the focus yet, so watching
            // them from here catches the first WM_SETFOCUS.
            scene_.Name("dialog", hwnd);
            scene_.Watch("ok", GetDlgItem(hwnd, OkId));
            scene_.Watch("cancel", GetDlgItem(hwnd, CancelId));
            if (HWND field = GetDlgItem(hwnd, FieldId)) {
                scene_.Watch("field", field);
            }
        }
        scene_.Log(hwnd, message, wParam, lParam);
        switch (message) {
        case WM_INITDIALOG:
            // Posted and not sent: it is handled only after this message has returned and the
            // modal loop runs. Sent, it would wait for a focus that is not given before the
            // return.
            PostMessageW(hwnd, Act, 0, 0);
            // TRUE leaves it to the dialog to give the focus to its first control.
            return TRUE;
        case Act: {
            const HWND first = scene_["field"] != nullptr ? scene_["field"] : scene_["ok"];
            // The desktop activates the dialog in its own time, so the focus is awaited for up to
            // 3 seconds with the event loop running. Without this wait a row's keys could go to
            // the wrong widget.
            const bool focused = QTest::qWaitFor([&] { return GetFocus() == first; }, 3000);
            EXPECT_TRUE(focused) << "the first control never got the keyboard";
            inLoop_(scene_);
            // Must come before EndDialog below, or the focus and destroy messages of closing would
            // be added to the row.
            if (!logTheEnd_) {
                scene_.Stop();
            }
            if (IsWindow(hwnd)) {
                EndDialog(-1);
            }
            return 0;
        }
        case WM_COMMAND:
            // The low word holds the control's id: MAKEWPARAM(OkId, BN_CLICKED) ends the dialog
            // with OkId.
            EndDialog(LOWORD(wParam));
            return TRUE;
        default:
            handled = false;
            return 0;
        }
    }

private:
    Scene& scene_;
    std::function<void(Scene&)> inLoop_;
    bool logTheEnd_;
};

// The dialog over a frame the row made.
void RunDialogOver(Scene& scene, HWND frame, const std::function<void(Scene&)>& inLoop,
                   bool logTheEnd, bool withField) {
    // DoModal does not return while the dialog is up, so a dialog that stays would hang the test
    // run. The timer fires inside the modal loop, reports the failure and ends the active dialog.
    // Its 5 seconds are longer than the 3 second wait for the focus, so a missing focus is
    // reported first.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the dialog did not end";
        if (HWND active = GetActiveWindow(); active != nullptr) {
            EndDialog(active, -2);
        }
    });
    watchdog.start(5000);
    QuestionDialog dialog(scene, inLoop, logTheEnd);
    dialog.DoModal(frame, QuestionTemplate(withField));
}

// Runs the dialog over an active frame; inLoop runs while it is up with its first control
// focused. The log starts as the dialog is made and ends with inLoop unless logTheEnd.
void RunDialog(Scene& scene, const std::function<void(Scene&)>& inLoop, bool logTheEnd = false,
               bool withField = false) {
    HWND frame = MakeActiveFrame(scene);
    // Cleared once the frame is active, so that its own creation and focus are not part of the
    // row.
    scene.Clear();
    RunDialogOver(scene, frame, inLoop, logTheEnd, withField);
}

void Key(Qt::Key key) {
    // The key goes to whichever widget has the focus, so a row must have settled the focus first.
    QTest::keyClick(QApplication::focusWidget(), key);
}

struct SequenceCase {
    const char* operation;
    std::function<void(Scene&)> run;
    // These also state what must not come: a watched message that arrives without an expected line
    // fails the row.
    std::vector<UINT> watched;
    std::vector<Expected> expected;
    // Why the layer sends other than the window system documents, where it does so on purpose.
    const char* departure = nullptr;
};

const SequenceCase Cases[] = {
    {"create a child with a border",
     [](Scene& scene) {
         HWND frame = scene.Make("frame", WS_OVERLAPPEDWINDOW, nullptr, RECT{40, 40, 340, 240});
         // The child is 100 by 50 on the outside. A border of one pixel on each side leaves 98 by
         // 48, the size expected in WM_SIZE.
         scene.Make("child", WS_CHILD | WS_VISIBLE | WS_BORDER, frame, RECT{10, 10, 110, 60});
     },
     {WM_CREATE, WM_SIZE, WM_MOVE},
     {{"frame", WM_CREATE},
      {"frame", WM_SIZE, Value(SIZE_RESTORED)},
      {"child", WM_CREATE},
      {"child", WM_SIZE, Value(SIZE_RESTORED), Value(MAKELPARAM(98, 48))}},
     "no WM_MOVE after WM_SIZE: no window of the programs handles it"},
    {"show and hide a child",
     [](Scene& scene) {
         HWND frame = MakeActiveFrame(scene);
         HWND child = scene.Make("child", WS_CHILD, frame, RECT{10, 10, 110, 60});
         // Cleared after the child is made: WM_CREATE and WM_SIZE are watched, and only showing
         // and hiding may count.
         scene.Clear();
         ShowWindow(child, SW_SHOW);
         ShowWindow(child, SW_HIDE);
     },
     {WM_CREATE, WM_SIZE, WM_MOVE, WM_SETFOCUS, WM_KILLFOCUS},
     {},
     "no WM_SHOWWINDOW: no window of the programs handles it"},
    {"move and size a child",
     [](Scene& scene) {
         HWND frame = scene.Make("frame", WS_OVERLAPPEDWINDOW, nullptr, RECT{40, 40, 340, 240});
         HWND child = scene.Make("child", WS_CHILD | WS_VISIBLE, frame, RECT{10, 10, 110, 60});
         scene.Clear();
         // This call changes only the position, since the child is already 100 by 50, and must
         // give no WM_SIZE. The next one changes the size to 120 by 90 and gives the single
         // expected line.
         MoveWindow(child, 20, 20, 100, 50, TRUE);
         MoveWindow(child, 20, 20, 120, 90, TRUE);
     },
     {WM_SIZE, WM_MOVE},
     {{"child", WM_SIZE, Value(SIZE_RESTORED), Value(MAKELPARAM(120, 90))}},
     "no WM_MOVE: no window of the programs handles it"},
    {"destroy a window with an owned window and a child with a child",
     [](Scene& scene) {
         HWND frame = scene.Make("frame", WS_OVERLAPPEDWINDOW, nullptr, RECT{40, 40, 340, 240});
         scene.Make("owned", WS_OVERLAPPED, frame, RECT{60, 60, 160, 160});
         HWND child = scene.Make("child", WS_CHILD | WS_VISIBLE, frame, RECT{10, 10, 110, 60});
         scene.Make("grandchild", WS_CHILD | WS_VISIBLE, child, RECT{0, 0, 20, 20});
         // One call destroys all four: the owned window first, then the frame, then its
         // descendants, with a parent before its child.
         DestroyWindow(frame);
     },
     {WM_DESTROY},
     {{"owned", WM_DESTROY},
      {"frame", WM_DESTROY},
      {"child", WM_DESTROY},
      {"grandchild", WM_DESTROY}}},
    {"focus moves from one control to another",
     [](Scene& scene) {
         MakeFrameWithTwoButtons(scene);
         // The control that loses the focus hears of it first. Both messages name the other
         // control in wParam.
         SetFocus(scene["second"]);
     },
     {WM_SETFOCUS, WM_KILLFOCUS},
     {{"first", WM_KILLFOCUS, Window("second")}, {"second", WM_SETFOCUS, Window("first")}}},
    {"focus comes back from a widget of the toolkit's own",
     [](Scene& scene) {
         HWND frame = MakeFrameWithTwoButtons(scene);
         // A window of the toolkit's own, as a file dialog is, takes the keyboard; the frame
         // gets it back on another control.
         QLineEdit field;
         field.show();
         field.activateWindow();
         EXPECT_TRUE(QTest::qWaitForWindowActive(&field));
         field.setFocus();
         // The frame is not active yet, so this only chooses where the focus goes when it comes
         // back. Both expected messages carry 0, because the widget on the other side is not a
         // window of this layer.
         SetFocus(scene["second"]);
         EXPECT_TRUE(ShowAndActivate(frame));
     },
     {WM_SETFOCUS, WM_KILLFOCUS},
     {{"first", WM_KILLFOCUS, Value(0)}, {"second", WM_SETFOCUS, Value(0)}}},
    {"disable and enable a control that has not the focus",
     [](Scene& scene) {
         MakeFrameWithTwoButtons(scene);
         // The second button does not have the focus, so switching it off and on must not move it
         // or cause a command.
         EnableWindow(scene["second"], FALSE);
         EnableWindow(scene["second"], TRUE);
     },
     {WM_SETFOCUS, WM_KILLFOCUS, WM_COMMAND},
     {},
     "no WM_CANCELMODE or WM_ENABLE: no window of the programs handles them"},
    {"disable the control that has the focus",
     [](Scene& scene) {
         MakeFrameWithTwoButtons(scene);
         EnableWindow(scene["first"], FALSE);
     },
     {WM_SETFOCUS, WM_KILLFOCUS},
     {{"first", WM_KILLFOCUS, Window("second")}, {"second", WM_SETFOCUS, Window("first")}},
     "the focus moves on to the next control rather than to none: the toolkit moves it so, and "
     "the keys of a frame whose focus is nowhere would reach none of its windows"},
    {"a dialog is made and its first control takes the keyboard",
     [](Scene& scene) { RunDialog(scene, [](Scene&) {}); },
     {WM_INITDIALOG, WM_SETFOCUS},
     {{"dialog", WM_INITDIALOG, Window("ok")}, {"ok", WM_SETFOCUS, Window("frame")}}},
    {"a dialog whose first control is a filled field selects its text",
     [](Scene& scene) {
         RunDialog(
             scene,
             [](Scene& inside) {
                 const auto* field = qobject_cast<QLineEdit*>(LiveWindow(inside["field"])->widget);
                 ASSERT_NE(field, nullptr);
                 // The message alone does not prove a selection, so the widget is asked as well.
                 // EM_SETSEL from 0 to -1 means the whole text.
                 EXPECT_EQ(field->selectedText(), "Filled");
             },
             false, true);
     },
     {WM_INITDIALOG, WM_SETFOCUS, EM_SETSEL},
     {{"dialog", WM_INITDIALOG, Window("field")},
      {"field", EM_SETSEL, Value(0), Value(static_cast<std::uintptr_t>(-1))},
      {"field", WM_SETFOCUS, Window("frame")}},
     "EM_SETSEL comes before WM_SETFOCUS: the focus is given before the dialog is first shown and "
     "arrives only as the desktop activates it, so the selection is made as the focus is given"},
    {"ending a dialog gives the keyboard back to the control that had it",
     [](Scene& scene) {
         // The frame needs a focused button for the focus to return to. RunDialog makes a frame
         // without one, so the dialog is run over this frame directly.
         HWND frame = MakeFrameWithTwoButtons(scene);
         RunDialogOver(
             scene, frame, [](Scene& inside) { EndDialog(inside["dialog"], IDOK); }, true, false);
         // The focus may come back only after the dialog call has returned; waiting here gets the
         // last WM_SETFOCUS into the log.
         EXPECT_TRUE(QTest::qWaitFor([&] { return GetFocus() == scene["first"]; }, 3000));
     },
     {WM_SETFOCUS, WM_KILLFOCUS},
     {{"first", WM_KILLFOCUS, Value(0)},
      {"ok", WM_SETFOCUS, Window("first")},
      {"ok", WM_KILLFOCUS},
      {"first", WM_SETFOCUS}},
     "WM_KILLFOCUS names no window when the focus leaves for another top-level window: the "
     "toolkit takes the focus away as the window stops being active, before the next one has it"},
    {"ending a dialog destroys it before its items",
     [](Scene& scene) {
         RunDialog(
             scene, [](Scene& inside) { EndDialog(inside["dialog"], IDOK); }, true);
     },
     {WM_DESTROY},
     {{"dialog", WM_DESTROY}, {"ok", WM_DESTROY}, {"cancel", WM_DESTROY}}},
    {"Tab moves the focus to the next control without a key message",
     [](Scene& scene) {
         RunDialog(scene, [](Scene& inside) {
             // Drops the messages of the dialog's start, so that the log holds only what the key
             // causes.
             inside.Clear();
             Key(Qt::Key_Tab);
         });
     },
     {WM_KEYDOWN, WM_SETFOCUS, WM_KILLFOCUS},
     {{"ok", WM_KILLFOCUS, Window("cancel")}, {"cancel", WM_SETFOCUS, Window("ok")}}},
    {"Enter clicks the default button",
     [](Scene& scene) {
         RunDialog(scene, [](Scene& inside) {
             // WM_KEYDOWN is watched but not expected here: Enter must become a command and not
             // reach a window as a key.
             inside.Clear();
             Key(Qt::Key_Return);
         });
     },
     {WM_KEYDOWN, WM_COMMAND},
     {{"dialog", WM_COMMAND, Value(MAKEWPARAM(OkId, BN_CLICKED)), Window("ok")}}},
    {"Enter on another push button clicks that one",
     [](Scene& scene) {
         RunDialog(scene, [](Scene& inside) {
             // With the focus on Cancel, Enter must click Cancel although OK is the default
             // button.
             SetFocus(inside["cancel"]);
             inside.Clear();
             Key(Qt::Key_Return);
         });
     },
     {WM_KEYDOWN, WM_COMMAND},
     {{"dialog", WM_COMMAND, Value(MAKEWPARAM(CancelId, BN_CLICKED)), Window("cancel")}}},
    {"Esc cancels",
     [](Scene& scene) {
         RunDialog(scene, [](Scene& inside) {
             // OK still has the focus here, so the expected Cancel command can only come from the
             // meaning of Esc.
             inside.Clear();
             Key(Qt::Key_Escape);
         });
     },
     {WM_KEYDOWN, WM_COMMAND},
     {{"dialog", WM_COMMAND, Value(MAKEWPARAM(CancelId, BN_CLICKED)), Window("cancel")}}},
};

class MessageSequenceTest : public testing::TestWithParam<SequenceCase> {
protected:
    // The edit control is one of the common controls.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), 0};
        InitCommonControlsEx(&controls);
    }
};

TEST_P(MessageSequenceTest, FollowsTheDocumentedOrder) {
    const SequenceCase& row = GetParam();
    // The trace adds the row's stated reason for departing from the documented order, so a failure
    // shows which differences are intended.
    SCOPED_TRACE(std::string(row.operation) +
                 (row.departure != nullptr ? std::string("; on purpose, ") + row.departure : ""));
    Scene scene;
    row.run(scene);
    // Both sides use the same watched list, so the lines taken over for uncompared parameters
    // stand at the same places.
    EXPECT_EQ(scene.Recorded(row.watched), scene.Stated(row.expected, row.watched));
    // A row must leave no modal loop behind, since the window system's state is shared with the
    // rows that follow.
    EXPECT_FALSE(WindowSystem::Instance().InModalLoop());
}

INSTANTIATE_TEST_SUITE_P(Operations, MessageSequenceTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<SequenceCase>& info) {
                             // Test names may not hold blanks or punctuation, so only letters and
                             // digits are kept: "Esc cancels" becomes "Esccancels". Two rows must
                             // therefore differ in more than blanks and punctuation, or their
                             // names would clash.
                             std::string name;
                             for (const char* c = info.param.operation; *c != 0; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c)) != 0) {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

} // namespace
