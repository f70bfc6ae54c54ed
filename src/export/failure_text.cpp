#include "export/failure_text.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

namespace qc {

QString FailureText(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::FolderReadOnly:
            return QStringLiteral("文件夹是只读的");
        case ErrorKind::NoPermission:
            return QStringLiteral("没有在该文件夹中写入的权限");
        case ErrorKind::DiskFull:
            return QStringLiteral("磁盘已满");
        case ErrorKind::QuotaUsedUp:
            return QStringLiteral("磁盘配额已用完");
        case ErrorKind::FileTooLarge:
            return QStringLiteral("文件太大");
        case ErrorKind::FolderMissing:
            return QStringLiteral("文件夹不存在");
        case ErrorKind::NameTooLong:
            return QStringLiteral("文件名太长");
        case ErrorKind::InputOutput:
            return QStringLiteral("读写磁盘时出错");
        case ErrorKind::CannotWrite:
            return QStringLiteral("无法写入文件");
        case ErrorKind::TooManyNames:
            return QStringLiteral("同名的文件太多");
        case ErrorKind::BoxHasNoArea:
            return QStringLiteral("图片框的宽度或高度为 0");
        case ErrorKind::PictureTooLarge:
            return QStringLiteral("图片超过 2.56 亿像素");
        case ErrorKind::OutOfMemory:
            return QStringLiteral("内存不足");
        case ErrorKind::EncodingFailed:
            return QStringLiteral("图片编码失败");
        case ErrorKind::NoClipboard:
            return QStringLiteral("无法使用剪贴板");
        case ErrorKind::Cancelled:
            return QStringLiteral("已取消");
        case ErrorKind::AnimationCut:
            return QStringLiteral("动画超出可读取的帧数或大小,未能保存全部帧");
        case ErrorKind::NoPicture:
            return QStringLiteral("没有图片");
        case ErrorKind::Other:
            break;
    }
    return QStringLiteral("发生了意外的错误");
}

void ShowExportOutcome(QPushButton* button, const Error* failure, const char* success,
                       const char* failed) {
    button->setText(QString::fromUtf8(failure ? failed : success));
    if (!failure) {
        button->setToolTip(QString());
        return;
    }
    button->setToolTip(FailureText(failure->kind));
    qWarning("quipcanvas: export failed: %s", failure->message.c_str());
}

void ShowSavedPath(QPushButton* button, const std::string& path) {
    button->setToolTip(QStringLiteral("已保存到 ") +
                       QDir::toNativeSeparators(QFile::decodeName(path.c_str())));
}

}  // namespace qc
