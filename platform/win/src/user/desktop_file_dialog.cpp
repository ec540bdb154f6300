// The desktop's file dialog: the caller's request mapped onto QFileDialog
// and its answer handed back in the Windows buffer form.
#include "win/desktop_file_dialog.h"
#include "win/profile.h"

#include "user/user_internal.h"
#include "user/user_qt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace desktop_file_dialog {

// "description|patterns" pairs as Qt's name filters, "description (*.a *.b)";
// a description that already ends with its patterns in brackets keeps them
// (separated by blanks, as Qt reads them) without a second copy.
QStringList nameFilters(const char* filter) {
    QStringList filters;
    if (!filter) return filters;
    QStringList parts = QString::fromUtf8(filter).split('|');
    for (int i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
        QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
        QString description = parts[i].trimmed();
        qsizetype open = description.lastIndexOf('(');
        if (open >= 0 && description.endsWith(')')) {
            QString shown = description.mid(open + 1, description.size() - open - 2);
            if (shown.split(';', Qt::SkipEmptyParts).join(' ').simplified() == patterns)
                description = description.left(open).trimmed();
        }
        filters << description + " (" + patterns + ")";
    }
    return filters;
}

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// The patterns of each line of a "description|patterns|..." filter.
QStringList patternsOf(const char* filter) {
    QStringList patterns;
    const QStringList parts = QString::fromUtf8(filter ? filter : "").split('|');
    for (int i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) patterns << parts[i + 1];
    return patterns;
}

// One path, or the folder and each name (all in one folder, as the
// dialog chooses them).
std::string bufferForm(const QStringList& files) {
    std::string buffer;
    if (files.size() == 1) {
        buffer = utf8(QDir::cleanPath(files.front())) + '\0';
    } else {
        buffer = utf8(QFileInfo(files.front()).absolutePath()) + '\0';
        for (const QString& f : files) buffer += utf8(QFileInfo(f).fileName()) + '\0';
    }
    return buffer + '\0';
}

}  // namespace desktop_file_dialog

std::string winFilterExtension(const std::string& patterns) {
    const std::string first = patterns.substr(0, patterns.find(';'));
    if (first.rfind("*.", 0) != 0 || first.size() == 2) return {};
    const std::string extension = first.substr(2);
    return extension.find_first_of("*?") == std::string::npos ? extension : std::string();
}

bool winDesktopFileDialogAvailable() {
    const char* choice = std::getenv("ORVANTIX_FILE_DIALOG");
    if (choice && std::strcmp(choice, "own") == 0) return false;
    return orv_user::realDisplay();
}

int winDesktopFileDialog(WinFileDialogRequest& request, std::string& buffer) {
    if (!winDesktopFileDialogAvailable()) return -1;
    orv_user::Window* owner = request.owner ? orv_user::topLevelOf(orv_user::fromHandle(request.owner)) : nullptr;
    HWND ownerHandle = owner ? owner->handle : nullptr;
    // The dialog keeps its state (folders, sizes, the last view) with Qt's
    // settings: in our configuration folder, as everything we keep.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(winConfigFolder()));
    QFileDialog dialog(owner ? orv_user::peerWidget(owner) : nullptr);
    dialog.setWindowTitle(QString::fromUtf8(request.title ? request.title : request.save ? "Save As" : "Open"));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save            ? QFileDialog::AnyFile
                       : request.multiSelect   ? QFileDialog::ExistingFiles
                       : request.mustExist     ? QFileDialog::ExistingFile
                                               : QFileDialog::AnyFile);
    if (request.save && !request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters = desktop_file_dialog::nameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(std::max(0, request.filterIndex - 1), filters.front()));
    }
    if (request.defaultExtension && *request.defaultExtension) {
        // The suffix follows the chosen type.
        const QStringList patterns = desktop_file_dialog::patternsOf(request.filter);
        const QString fallback = QString::fromUtf8(request.defaultExtension);
        auto follow = [&dialog, &filters, patterns, fallback](const QString& chosen) {
            const std::string extension =
                winFilterExtension(desktop_file_dialog::utf8(patterns.value(filters.indexOf(chosen))));
            dialog.setDefaultSuffix(extension.empty() ? fallback : QString::fromStdString(extension));
        };
        follow(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    }
    QFileInfo initial(QString::fromUtf8(request.fileName ? request.fileName : ""));
    if (request.initialFolder && *request.initialFolder)
        dialog.setDirectory(QString::fromUtf8(request.initialFolder));
    else if (initial.isAbsolute())
        dialog.setDirectory(initial.absolutePath());
    if (!initial.fileName().isEmpty()) dialog.selectFile(initial.fileName());

    // The owner is disabled while the dialog runs, as for a dialog box of ours.
    bool ownerWasEnabled = ownerHandle && IsWindowEnabled(ownerHandle);
    if (ownerWasEnabled) EnableWindow(ownerHandle, FALSE);
    int answer = dialog.exec();
    if (ownerWasEnabled && IsWindow(ownerHandle)) {
        EnableWindow(ownerHandle, TRUE);
        SetActiveWindow(ownerHandle);
    }
    QStringList files = dialog.selectedFiles();
    if (answer != QDialog::Accepted || files.isEmpty()) return 0;
    int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    if (index >= 0) request.filterIndex = index + 1;
    buffer = desktop_file_dialog::bufferForm(files);
    return 1;
}
