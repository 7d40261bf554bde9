#include "platform/editor/FileDialog.h"

#include "platform/windows/WindowSystem.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

QString ToQt(const std::u16string& text) {
    return QString::fromStdU16String(text);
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
    const QString initial = ToQt(ofn->file);
    const qsizetype cut = std::max(initial.lastIndexOf(u'/'), initial.lastIndexOf(u'\\')) + 1;
    const QString initialDirectory = initial.left(cut);
    const QString initialName = initial.mid(cut);
    if (!initialDirectory.isEmpty() && QDir(initialDirectory).exists()) {
        dialog.setDirectory(initialDirectory);
    } else if (!ofn->initialDir.empty()) {
        dialog.setDirectory(ToQt(ofn->initialDir));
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
    const QString chosen = dialog.selectedFiles().first();
    ofn->file = chosen.toStdU16String();
    ofn->fileTitle = QFileInfo(chosen).fileName().toStdU16String();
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
