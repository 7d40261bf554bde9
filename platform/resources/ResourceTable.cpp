/*
 * Holds strings, icons and dialog templates in maps keyed by id, in one table shared by the
 * register, load and find functions. Icons and dialogs sit behind unique_ptr, and callers get
 * plain pointers to objects the table still owns. An icon registered with a draw function stays
 * undrawn until Image is asked for one of its sizes.
 */
#include "platform/resources/ResourceTable.h"

#include "platform/windows/controls/DialogTemplate.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

struct Resources {
    std::map<UINT, std::u16string> strings;
    std::map<int, std::unique_ptr<IconResource>> icons;
    std::map<int, std::unique_ptr<DialogTemplate>> dialogs;
};

Resources& Table() {
    // Built on the first call, so a registration made during static initialisation also finds it
    // ready.
    static Resources resources;
    return resources;
}

// The IconResource keeps its address, but its old images go: a Bitmap pointer from Image does not
// outlive a new registration of the id.
void StoreIcon(IconResource icon) {
    auto& slot = Table().icons[icon.id];
    if (slot) {
        // Handles given out before stay valid: the icon is replaced in place.
        *slot = std::move(icon);
    } else {
        slot = std::make_unique<IconResource>(std::move(icon));
    }
}

} // namespace

void RegisterStringResource(UINT id, std::u16string text) {
    Table().strings[id] = std::move(text);
}

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int maxCount) {
    const auto& strings = Table().strings;
    const auto found = strings.find(id);
    if (found == strings.end() || buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    // One place is kept for the 0: with maxCount 4, "Hello" gives three characters and returns 3.
    const std::size_t count =
        std::min(static_cast<std::size_t>(maxCount - 1), found->second.size());
    std::copy_n(found->second.begin(), count, buffer);
    buffer[count] = 0;
    return static_cast<int>(count);
}

const Bitmap* IconResource::Image(std::size_t index) const {
    if (index >= drawn.size()) {
        return nullptr;
    }
    std::optional<Bitmap>& image = drawn[index];
    if (!image && draw) {
        image = draw(sizes[index]);
    }
    return image ? &*image : nullptr;
}

void RegisterIconResource(int id, std::vector<Bitmap> images, IconAlpha alpha) {
    IconResource icon;
    icon.id = id;
    icon.alpha = alpha;
    for (Bitmap& image : images) {
        icon.sizes.push_back(image.width);
        icon.drawn.emplace_back(std::move(image));
    }
    StoreIcon(std::move(icon));
}

void RegisterIconResource(int id, std::vector<int> sizes, std::function<Bitmap(int size)> draw,
                          IconAlpha alpha) {
    IconResource icon;
    icon.id = id;
    icon.alpha = alpha;
    // One empty slot per size; sizes has to be counted before it is moved from.
    icon.drawn.resize(sizes.size());
    icon.sizes = std::move(sizes);
    icon.draw = std::move(draw);
    StoreIcon(std::move(icon));
}

HICON LoadIconW(HINSTANCE, int id) {
    const auto& icons = Table().icons;
    const auto found = icons.find(id);
    return found != icons.end() ? found->second.get() : nullptr;
}

HANDLE LoadImageW(HINSTANCE instance, int id, UINT type, int, int, UINT) {
    return type == IMAGE_ICON ? LoadIconW(instance, id) : nullptr;
}

void RegisterDialogResource(int id, DialogTemplate dialog) {
    // Unlike an icon, a dialog gets a new object here, which ends pointers from
    // FindDialogResource.
    Table().dialogs[id] = std::make_unique<DialogTemplate>(std::move(dialog));
}

const DialogTemplate* FindDialogResource(int id) {
    const auto& dialogs = Table().dialogs;
    const auto found = dialogs.find(id);
    return found != dialogs.end() ? found->second.get() : nullptr;
}
