#include "platform/windows/controls/StatusBar.h"

#include "platform/windows/operations/Accessibility.h"
#include "platform/windows/operations/ControlClass.h"
#include "platform/windows/operations/WindowGeometry.h"
#include "platform/windows/operations/WindowOperations.h"

#include <QLabel>
#include <QStatusBar>

namespace {

constexpr int NormalPart = 0;

QStatusBar* BarOf(const WindowObject& window) {
    return qobject_cast<QStatusBar*>(window.widget.data());
}

void ShowTexts(WindowObject& window) {
    QStatusBar* bar = BarOf(window);
    if (bar == nullptr) {
        return;
    }
    auto* label = bar->findChild<QLabel*>(QStringLiteral("part0"));
    if (label != nullptr) {
        label->setText(ToQString(window.partTexts[NormalPart]));
    }
    if (window.simpleMode) {
        bar->showMessage(ToQString(window.partTexts[static_cast<int>(SB_SIMPLEID)]));
    } else {
        bar->clearMessage();
    }
    // The simple text is painted by the bar itself: the bar's name is what it shows, so a
    // screen reader reads it in either mode.
    const QString shown =
        ToQString(window.partTexts[window.simpleMode ? static_cast<int>(SB_SIMPLEID) : NormalPart]);
    SetAccessibleNameIfChanged(*bar, shown);
    // The simple text replaces the parts even when it is empty; the bar itself would show the
    // parts again for an empty message.
    if (label != nullptr) {
        label->setVisible(!window.simpleMode);
    }
}

// Lies along the bottom of the parent's client area, as high as the bar wants to be.
void PlaceAlongBottom(WindowObject& window) {
    QStatusBar* bar = BarOf(window);
    const WindowObject* parent = window.Parent();
    if (bar == nullptr || parent == nullptr) {
        return;
    }
    const QSize client = parent->ClientSize();
    const int height = bar->sizeHint().height();
    SetOuterGeometry(window, QRect(0, client.height() - height, client.width(), height));
}

QWidget* CreateStatusBar(WindowObject& window, QWidget* parentWidget) {
    auto* bar = new QStatusBar(parentWidget);
    bar->setSizeGripEnabled((window.style & SBARS_SIZEGRIP) != 0);
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("part0"));
    bar->addWidget(label, 1);
    window.partTexts[NormalPart] = window.text;
    label->setText(ToQString(window.text));
    bar->setAccessibleName(label->text());
    return bar;
}

LRESULT StatusBarProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return 0;
    }
    switch (message) {
    case WM_SIZE:
        if (!window->destroyed && BarOf(*window) != nullptr) {
            PlaceAlongBottom(*window);
        }
        return 0;
    case WM_SETTEXT: {
        DefWindowProcW(hwnd, message, wParam, lParam);
        window->partTexts[NormalPart] = window->text;
        ShowTexts(*window);
        return TRUE;
    }
    case SB_SETTEXTW: {
        const int part = static_cast<int>(wParam & 0xFF);
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        window->partTexts[part] = text != nullptr ? text : u"";
        if (part == NormalPart) {
            window->text = window->partTexts[part];
        }
        ShowTexts(*window);
        return TRUE;
    }
    case SB_GETTEXTW: {
        const std::u16string& text = window->partTexts[static_cast<int>(wParam & 0xFF)];
        if (auto* buffer = reinterpret_cast<LPWSTR>(lParam)) {
            std::copy(text.begin(), text.end(), buffer);
            buffer[text.size()] = 0;
        }
        return static_cast<LRESULT>(text.size());
    }
    case SB_SIMPLE:
        window->simpleMode = wParam != 0;
        ShowTexts(*window);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterStatusBarControl() {
    RegisterControlClass(u"msctls_statusbar32", ControlClass{CreateStatusBar, StatusBarProcedure});
}

HWND CreateStatusWindowW(LONG style, LPCWSTR text, HWND parent, UINT id) {
    // Its class may not be registered yet; registering it again changes nothing.
    RegisterStatusBarControl();
    return CreateWindowExW(0, u"msctls_statusbar32", text, static_cast<DWORD>(style), 0, 0, 0, 0,
                           parent, id, nullptr, nullptr);
}
