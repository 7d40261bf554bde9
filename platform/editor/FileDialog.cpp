#include "platform/editor/FileDialog.h"

#include "encoding/PathCodec.h"
#include "platform/windows/core/routing/KeyRouting.h"
#include "platform/windows/core/state/WindowSystem.h"
#include "texts/SystemLocale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStringList>
#include <sys/stat.h>

namespace {

QString ToQt(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// Qt names files by lossy text: bytes that are not UTF-8 become U+FFFD, and it neither lists
// an entry nor opens a folder whose name it cannot convert back. Such a folder is shown to the
// dialog as "." when it is the working folder (Qt lists "." by its own bytes), and the paths the
// dialog gives back relative to the working folder, or under Qt's lossy name of it, are mapped
// back to the folder's own bytes (held as escapes in our paths).
QString ShownPath(std::u16string_view path) {
    const std::string bytes = texts::EncodePath(path);
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

bool QtCanName(std::u16string_view path) {
    return ShownPath(path).toStdU16String() == path;
}

bool IsFolder(std::u16string_view path) {
    struct stat status {};
    return ::stat(texts::EncodePath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsWorkingFolder(std::u16string_view path) {
    struct stat folder {};
    struct stat working {};
    return ::stat(texts::EncodePath(path).c_str(), &folder) == 0 && ::stat(".", &working) == 0 &&
           folder.st_dev == working.st_dev && folder.st_ino == working.st_ino;
}

// Empty: Qt's own choice.
QString DialogFolder(std::u16string_view folder) {
    if (QtCanName(folder)) {
        return QString::fromStdU16String(std::u16string(folder));
    }
    return IsWorkingFolder(folder) ? QStringLiteral(".") : QString();
}

std::u16string ChosenPath(const QString& chosen) {
    std::u16string working = GetCurrentDirectoryW();
    const QString shownWorking = QDir::cleanPath(ShownPath(working));
    QString relative;
    if (!working.empty() && QDir::isRelativePath(chosen)) {
        relative = chosen;
    } else if (!working.empty() && !QtCanName(working) && chosen.startsWith(shownWorking + u'/')) {
        relative = chosen.mid(shownWorking.size() + 1);
    } else {
        return chosen.toStdU16String();
    }
    while (working.size() > 1 && working.back() == u'/') {
        working.pop_back();
    }
    return working + u'/' + QDir::cleanPath(relative).toStdU16String();
}

// "Text (*.txt)" with "*.txt" stays as it is; a description without its pattern gets it added.
QStringList NameFilters(const std::u16string& filter) {
    QStringList parts = ToQt(filter).split(QChar(u'\0'), Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        if (description.contains(QStringLiteral("(") + pattern + QStringLiteral(")"))) {
            filters << description;
        } else {
            filters << description + QStringLiteral(" (") + QString(pattern).replace(u';', u' ') +
                           QStringLiteral(")");
        }
    }
    return filters;
}

bool IsPattern(const QString& name) {
    return name.contains(u'*') || name.contains(u'?');
}

BOOL RunFileDialog(OPENFILENAMEW* ofn, QFileDialog::AcceptMode mode) {
    if (ofn == nullptr) {
        return FALSE;
    }
    QFileDialog dialog(QApplication::activeWindow(), ToQt(ofn->title));
    // Qt's own dialog behaves the same on every desktop and can be driven by tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    const bool mustExist = (ofn->flags & OFN_FILEMUSTEXIST) != 0;
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (ofn->flags & OFN_OVERWRITEPROMPT) == 0);
    dialog.setDefaultSuffix(ToQt(ofn->defExt));

    const QStringList filters = NameFilters(ofn->filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const auto index = static_cast<qsizetype>(ofn->filterIndex);
        dialog.selectNameFilter(filters.value(index >= 1 ? index - 1 : 0, filters.first()));
    }

    // The directory of the initial name wins over the initial directory when it exists.
    const std::u16string& initial = ofn->file;
    const std::size_t separator = initial.find_last_of(u"/\\");
    const std::size_t cut = separator == std::u16string::npos ? 0 : separator + 1;
    const std::u16string initialDirectory = initial.substr(0, cut);
    const QString initialName = ToQt(initial.substr(cut));
    std::u16string startFolder;
    if (!initialDirectory.empty() && IsFolder(initialDirectory)) {
        startFolder = initialDirectory;
    } else if (!ofn->initialDir.empty()) {
        startFolder = ofn->initialDir;
    }
    if (const QString folder = DialogFolder(startFolder); !folder.isEmpty()) {
        dialog.setDirectory(folder);
    }
    if (!initialName.isEmpty() && !IsPattern(initialName)) {
        dialog.selectFile(initialName);
    }

    int answer = QDialog::Rejected;
    {
        const ForeignModalScope modal(dialog.parentWidget());
        answer = dialog.exec();
    }
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return FALSE;
    }
    ofn->file = ChosenPath(dialog.selectedFiles().first());
    ofn->fileTitle = ofn->file.substr(ofn->file.find_last_of(u'/') + 1);
    const qsizetype chosenFilter = filters.indexOf(dialog.selectedNameFilter());
    if (chosenFilter >= 0) {
        ofn->filterIndex = static_cast<DWORD>(chosenFilter + 1);
    }
    return TRUE;
}

} // namespace

BOOL GetOpenFileNameW(OPENFILENAMEW* ofn) {
    return RunFileDialog(ofn, QFileDialog::AcceptOpen);
}

BOOL GetSaveFileNameW(OPENFILENAMEW* ofn) {
    return RunFileDialog(ofn, QFileDialog::AcceptSave);
}
