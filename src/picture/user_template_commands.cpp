/*
 * Commands on the user's templates, each working through a UserTemplates for its folder, rows and
 * dialogs. Saving chooses the bytes, asks a name, makes the folder, finds a free name and writes a
 * new file, then inserts and highlights its row without waiting for the folder watch. Renaming and
 * deleting change the file first and touch the rows only once that has worked. Showing hands a
 * file's bytes to TakePictureBytes and greys the row when that fails. WhyNotWritten turns an error
 * kind into the message after "模板没有保存：" or the rename's prefix.
 */
#include "picture/user_template_commands.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <cstdint>
#include <span>

#include "base/qimage_view.h"
#include "base/save_file.h"
#include "picture/file_drop.h"
#include "picture/formats/picture_formats.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_controls.h"
#include "picture/picture_intake.h"
#include "picture/template_names.h"
#include "picture/user_templates.h"

namespace qc {
namespace {

// A view without copying: valid only while `bytes` lives and is unchanged.
std::span<const std::uint8_t> BytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// Empty `bytes` means there is nothing that can be saved.
struct TemplateBytes {
    QByteArray bytes;
    QString extension;
};

// The picture's own file when it came with one, so nothing is encoded again; PNG of the pixels
// otherwise.
TemplateBytes BytesToSave(const PictureBox& box) {
    const QByteArray& own = box.pictureBytes();
    // An empty or unrecognised buffer falls through to encoding the decoded pixels.
    if (const PictureFormat* format = DetectPictureFormat(BytesOf(own)))
        return {own, QString::fromLatin1(format->extension)};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed encode gives empty bytes, which SaveAsTemplate reports as a picture it cannot save.
    if (!ImageView(box.decodedPicture().image).save(&buffer, "PNG")) return {};
    return {png, QStringLiteral(".png")};
}

// The highlighted row's name when that row is what the box shows, a dated name otherwise.
QString SuggestedName(UserTemplates& templates, QListWidget& list, const PictureBox& box) {
    // Only the first selected item is looked at.
    const QList<QListWidgetItem*> selected = list.selectedItems();
    if (!selected.isEmpty()) {
        const int row = list.row(selected.front());
        const QByteArray bytes = BytesOfFileOrResource(templates.fileOfRow(row));
        // Equal bytes only: a picture edited or taken from elsewhere gets the dated name even with
        // a row highlighted.
        if (!bytes.isEmpty() && bytes == box.pictureBytes()) return selected.front()->text();
    }
    return QStringLiteral("模板 ") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hhmmss"));
}

QString WhyNotWritten(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::FolderReadOnly:
            return QStringLiteral("模板文件夹是只读的。");
        case ErrorKind::NoPermission:
            return QStringLiteral("没有写入模板文件夹的权限。");
        case ErrorKind::DiskFull:
            return QStringLiteral("磁盘已满。");
        case ErrorKind::QuotaUsedUp:
            return QStringLiteral("磁盘配额已用完。");
        case ErrorKind::FolderMissing:
            return QStringLiteral("模板文件夹不存在，也无法创建。");
        case ErrorKind::NameTooLong:
            return QStringLiteral("名称太长。");
        case ErrorKind::TooManyNames:
            return QStringLiteral("同名的模板太多了。");
        // Every other kind, CannotWrite among them, gets the general message.
        default:
            return QStringLiteral("无法写入文件。");
    }
}

// Asks until the user gives a name that leaves a usable file name, or cancels.
std::optional<std::string> AskTemplateName(UserTemplates& templates, QWidget* parent,
                                           const QString& title, QString name) {
    // A name that cleans to nothing brings a prompt, then the dialog again holding what was typed,
    // so it is edited rather than typed anew.
    for (;;) {
        const auto typed =
            templates.dialogs().askName(parent, title, QStringLiteral("模板名称："), name);
        if (!typed) return std::nullopt;
        auto cleaned = CleanTemplateName(typed->toUtf8().toStdString());
        if (cleaned) return *cleaned;
        templates.dialogs().tell(parent, title, QStringLiteral("请输入模板名称。"));
        name = *typed;
    }
}

}  // namespace

int SaveAsTemplate(UserTemplates& templates, const PictureBox& box, QWidget* parent) {
    const QString title = QStringLiteral("保存为模板");
    QListWidget* list = templates.list();
    // The bytes are checked before the name is asked, so a picture that cannot be saved is
    // reported without asking anything.
    if (!box.hasPicture() || !list) return -1;
    const TemplateBytes file = BytesToSave(box);
    if (file.bytes.isEmpty()) {
        templates.dialogs().tell(parent, title, QStringLiteral("无法保存这张图片。"));
        return -1;
    }
    const auto name =
        AskTemplateName(templates, parent, title, SuggestedName(templates, *list, box));
    if (!name) return -1;
    // mkpath makes any missing parents too and is true when the folder already exists.
    if (!QDir().mkpath(templates.folder())) {
        templates.dialogs().tell(
            parent, title,
            QStringLiteral("模板没有保存：") + WhyNotWritten(ErrorKind::FolderMissing));
        return -1;
    }
    // A free name whatever the extension, so the new row's name is one no other row has.
    const auto freeName = FreeTemplateName(templates.folder(), QString::fromStdString(*name));
    if (!freeName) {
        templates.dialogs().tell(
            parent, title,
            QStringLiteral("模板没有保存：") + WhyNotWritten(ErrorKind::TooManyNames));
        return -1;
    }
    const auto path = SaveNewFile(QFile::encodeName(templates.folder()).toStdString(),
                                  freeName->toUtf8().toStdString(), file.extension.toStdString(),
                                  BytesOf(file.bytes));
    if (!path) {
        templates.dialogs().tell(
            parent, title, QStringLiteral("模板没有保存：") + WhyNotWritten(path.errorKind()));
        return -1;
    }
    // insertFile gives −1 when the list is gone; selectRow ignores a row out of range.
    const int row =
        templates.insertFile(QFile::decodeName(QByteArray::fromStdString(path.value())));
    templates.selectRow(row);
    return row;
}

// pathOfRow is empty for a built-in row, so only user rows are read here; a file that cannot be
// read or taken is greyed and the picture stays.
void ShowUserTemplate(PictureControls& ui, int row) {
    if (!ui.userTemplates) return;
    const QString path = ui.userTemplates->pathOfRow(row);
    if (path.isEmpty()) return;
    auto bytes = ReadWholeFile(path);
    if (!bytes || !TakePictureBytes(ui, *bytes)) return ui.userTemplates->markBroken(row);
    // Taking the bytes forgot the row, as for any picture from elsewhere.
    ui.userTemplates->selectRow(row);
}

void RenameUserTemplate(UserTemplates& templates, int row, QWidget* parent) {
    const QString title = QStringLiteral("重命名模板");
    const QString path = templates.pathOfRow(row);
    if (path.isEmpty()) return;
    const QString oldName = TemplateNameOf(path);
    const auto name = AskTemplateName(templates, parent, title, oldName);
    if (!name || QString::fromStdString(*name) == oldName) return;
    const QString fileName = QFileInfo(path).fileName();
    // Everything after the old name: "9.png" with name "9" gives ".png"; this takes the name to be
    // the leading part of the file name.
    const QString extension = fileName.mid(oldName.size());
    // Free whatever the extension: "9.png" renamed to a taken "9" becomes "9 (2).png".
    const auto freeName = FreeTemplateName(templates.folder(), QString::fromStdString(*name));
    // No free name is made a TooManyNames failure, so both failures reach one message.
    const auto target =
        freeName
            ? UniqueSavePath(QFile::encodeName(templates.folder()).toStdString(),
                             freeName->toUtf8().toStdString(),
                             QFile::encodeName(extension).toStdString())
            : Result<std::string>(Fail(ErrorKind::TooManyNames, "too many templates of this name"));
    const QString newPath =
        target ? QFile::decodeName(QByteArray::fromStdString(target.value())) : QString();
    // QFile::rename never replaces a file that took the name meanwhile.
    if (newPath.isEmpty() || !QFile::rename(path, newPath)) {
        templates.dialogs().tell(
            parent, title,
            QStringLiteral("无法重命名“%1”：").arg(oldName) +
                WhyNotWritten(target ? ErrorKind::CannotWrite : target.errorKind()));
        return;
    }
    // The dialog ran its own event loop, in which the folder may have been read again: the row
    // is found anew by its file.
    const bool wasShown =
        templates.list() && templates.list()->shownRow() == templates.rowOfPath(path);
    templates.removeFile(path);
    templates.noteRenamed(path, newPath);
    const int newRow = templates.insertFile(newPath);
    if (wasShown) templates.selectRow(newRow);
}

void DeleteUserTemplate(UserTemplates& templates, int row, QWidget* parent) {
    const QString title = QStringLiteral("删除模板");
    const QString path = templates.pathOfRow(row);
    if (path.isEmpty()) return;
    const QString name = TemplateNameOf(path);
    if (!templates.dialogs().confirm(parent, title,
                                     QStringLiteral("要把模板“%1”移到回收站吗？").arg(name)))
        return;
    QFile file(path);
    // Where there is no trash this fails: the file and its row both stay.
    if (!file.moveToTrash()) {
        templates.dialogs().tell(
            parent, title,
            QStringLiteral("无法把模板“%1”移到回收站（这里可能没有可用的回收站），模板没有删除。")
                .arg(name));
        return;
    }
    // Removed at once rather than at the next scan of the folder.
    templates.removeFile(path);
}

}  // namespace qc
