/*
 * Turns failure kinds into the Chinese texts the export buttons show, by a linear search of a
 * fixed table with a general fallback. It also writes an export's outcome onto a button's caption
 * and tooltip, and logs the English message when the export failed.
 */
#include "export/failure_text.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include "export/export_errors.h"
#include "meme/render_meme.h"

namespace qc {

namespace {

struct KindText {
    ErrorKind kind;
    const char* text;
};

// What the user reads for each failure; the kinds come from base, the meme and the export.
constexpr KindText kTexts[] = {
    {ErrorKind::FolderReadOnly, "文件夹是只读的"},
    {ErrorKind::NoPermission, "没有在该文件夹中写入的权限"},
    {ErrorKind::DiskFull, "磁盘已满"},
    {ErrorKind::QuotaUsedUp, "磁盘配额已用完"},
    {ErrorKind::FileTooLarge, "文件太大"},
    {ErrorKind::FolderMissing, "文件夹不存在"},
    {ErrorKind::NameTooLong, "文件名太长"},
    {ErrorKind::InputOutput, "读写磁盘时出错"},
    {ErrorKind::CannotWrite, "无法写入文件"},
    {ErrorKind::TooManyNames, "同名的文件太多"},
    {ErrorKind::PictureTooLarge, "图片超过 2.56 亿像素"},
    {ErrorKind::OutOfMemory, "内存不足"},
    {MemeError::BoxHasNoArea, "图片框的宽度或高度为 0"},
    {ExportError::EncodingFailed, "图片编码失败"},
    {ExportError::NoClipboard, "无法使用剪贴板"},
    {ExportError::Cancelled, "已取消"},
    {ExportError::AnimationCut, "动画超出可读取的帧数或大小,未能保存全部帧"},
    {ExportError::NoPicture, "没有图片"},
};

}  // namespace

QString FailureText(ErrorKind kind) {
    // The first matching row wins; a kind absent from the table gets the general text.
    for (const KindText& row : kTexts)
        if (row.kind == kind) return QString::fromUtf8(row.text);
    return QStringLiteral("发生了意外的错误");
}

void ShowExportOutcome(QPushButton* button, const Error* failure, const char* success,
                       const char* failed) {
    button->setText(QString::fromUtf8(failure ? failed : success));
    // Success clears any tooltip left from an earlier failure or saved path.
    if (!failure) {
        button->setToolTip(QString());
        return;
    }
    button->setToolTip(FailureText(failure->kind));
    // Only the log gets the message; the tooltip shows the translated kind.
    qWarning("quipcanvas: export failed: %s", failure->message.c_str());
}

void ShowSavedPath(QPushButton* button, const std::string& path) {
    // decodeName turns the 8-bit file name back into a QString, and native separators make a
    // Windows path show backslashes.
    button->setToolTip(QStringLiteral("已保存到 ") +
                       QDir::toNativeSeparators(QFile::decodeName(path.c_str())));
}

}  // namespace qc
