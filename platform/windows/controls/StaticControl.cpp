/*
 * Implements the STATIC control class on a QLabel that shows plain text, an icon or a bitmap. The
 * window's text is the source in each case: ShowContent puts it on the label as it stands or, for
 * the image kinds, reads a "#id" from it and loads that resource. CreateStatic fills the label
 * when it is made; StaticProcedure then sizes image statics to their picture and refreshes the
 * label after a text change.
 */
#include "platform/drawing/BitmapResources.h"
#include "platform/drawing/Drawing.h"
#include "platform/drawing/OpaqueImage.h"
#include "platform/resources/ResourceTable.h"
#include "platform/windows/operations/Accessibility.h"
#include "platform/windows/operations/ControlClass.h"
#include "platform/windows/operations/IconImages.h"
#include "platform/windows/operations/WindowGeometry.h"
#include "platform/windows/operations/WindowOperations.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <optional>

namespace {

// The kinds are values within the mask, not separate bits, so compare the result with ==; a bit
// test would take SS_ICON (3) for SS_CENTER (1).
DWORD Kind(const WindowObject& window) {
    return window.style & SS_TYPEMASK;
}

// An image static names its resource as "#id".
std::optional<int> ResourceId(const std::u16string& text) {
    if (text.size() < 2 || text[0] != u'#') {
        return std::nullopt;
    }
    int id = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // The range test comes before the multiplication, so id reaches at most 65535 * 10 + 9 =
        // 655359 and cannot overflow. "#12" gives 12, "#1a" gives nothing.
        if (text[i] < u'0' || text[i] > u'9' || id > 0xFFFF) {
            return std::nullopt;
        }
        id = id * 10 + (text[i] - u'0');
    }
    return id;
}

QPixmap PixmapOf(const Bitmap& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        return {};
    }
    return QPixmap::fromImage(OpaqueImage(image));
}

// A static icon shows the icon at the desktop's standard icon size.
constexpr int StaticIconSize = 32;

QPixmap IconPixmap(int id) {
    HICON icon = LoadIconW(nullptr, id);
    const Bitmap* image = icon != nullptr ? NearestIconImage(*icon, StaticIconSize) : nullptr;
    // Covers both a missing icon and an icon without a usable image, so *icon is dereferenced
    // below only when it exists.
    if (image == nullptr) {
        return {};
    }
    const QImage picture = IconImage(*icon, *image);
    return picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
}

QPixmap StaticBitmapPixmap(int id) {
    HBITMAP bitmap = LoadBitmapW(nullptr, id);
    if (bitmap == nullptr) {
        return {};
    }
    QPixmap pixmap = PixmapOf(*bitmap);
    // The handle is released only after the conversion, which reads the bitmap's pixels.
    DeleteObject(bitmap);
    return pixmap;
}

void ShowContent(WindowObject& window, QLabel& label) {
    const DWORD kind = Kind(window);
    if (kind == SS_ICON || kind == SS_BITMAP) {
        const auto id = ResourceId(window.text);
        QPixmap pixmap;
        if (id && kind == SS_ICON) {
            pixmap = IconPixmap(*id);
        } else if (id) {
            pixmap = StaticBitmapPixmap(*id);
        }
        // With a malformed id or a missing resource the pixmap is still null here, which clears an
        // earlier picture.
        label.setPixmap(pixmap);
        return;
    }
    label.setText(ToQString(window.text));
}

QWidget* CreateStatic(WindowObject& window, QWidget* parentWidget) {
    auto* label = new QLabel(parentWidget);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    Qt::Alignment alignment = Qt::AlignTop | Qt::AlignLeft;
    if (Kind(window) == SS_CENTER) {
        alignment = Qt::AlignTop | Qt::AlignHCenter;
    } else if (Kind(window) == SS_RIGHT) {
        alignment = Qt::AlignTop | Qt::AlignRight;
    }
    label->setAlignment(alignment);
    label->setFocusPolicy(Qt::NoFocus);
    ShowContent(window, *label);
    return label;
}

LRESULT StaticProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return 0;
    }
    auto* label = qobject_cast<QLabel*>(window->widget.data());
    if (message == WM_CREATE && label != nullptr && !label->pixmap().isNull()) {
        // Image statics take the size of their image.
        const QSize size = label->pixmap().deviceIndependentSize().toSize();
        // The label's position counts from the parent widget's corner, MoveWindow's from the
        // client area inside the border: x 12 with a border of 2 is passed as 10, and the label
        // stays in place.
        const int border = ParentBorderWidth(*window);
        MoveWindow(hwnd, label->x() - border, label->y() - border, size.width(), size.height(),
                   TRUE);
        return 0;
    }
    if (message == WM_SETTEXT) {
        // The default handling goes first because ShowContent reads window->text, which has to
        // hold the new text by then.
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        if (label != nullptr) {
            ShowContent(*window, *label);
        }
        if (WindowObject* parent = LiveWindow(window->parent); parent != nullptr) {
            RelabelFieldsOf(*parent);
        }
        return result;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

void RegisterStaticControl() {
    RegisterControlClass(u"STATIC", ControlClass{CreateStatic, StaticProcedure});
}
