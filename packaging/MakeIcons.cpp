// Writes the desktop icons of both programs as PNG files: <dir>/<n>x<n>/<app id>.png.

#include "customizer/resources/EditorIcon.h"
#include "shell/resources/GameIcon.h"

#include <QDir>
#include <QImage>
#include <cstdio>

namespace {

// Picture needs width, height and At(x, y), whose result is stored unconverted as a 32-bit ARGB
// pixel.
template <typename Picture> QImage ToQImage(const Picture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            image.setPixel(x, y, picture.At(x, y));
        }
    }
    return image;
}

template <typename Picture>
bool Write(const QString& root, int size, const char* appId, const Picture& picture) {
    // Both %2 take the one number, so size 48 gives <root>/48x48. It comes from the caller, not
    // from picture.width, so the two must agree.
    const QString folder = QStringLiteral("%1/%2x%2").arg(root).arg(size);
    const QString path = QStringLiteral("%1/%2.png").arg(folder, QString::fromLatin1(appId));
    // mkpath also succeeds when the folder already exists, so a second run works; if it fails, no
    // image is built.
    if (!QDir().mkpath(folder) || !ToQImage(picture).save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    bool written = true;
    for (const int size : game_resources::GameIconSizes) {
        // Write stands left of && so that it still runs after an earlier failure, which keeps the
        // result false.
        written =
            Write(root, size, "io.zobrel.Game", game_resources::DrawGameIcon(size)) && written;
    }
    for (const int size : editor_resources::EditorIconSizes) {
        written =
            Write(root, size, "io.zobrel.Customizer", editor_resources::DrawEditorIcon(size)) &&
            written;
    }
    // One failed icon is enough for 1; wrong usage gave 2.
    return written ? 0 : 1;
}
