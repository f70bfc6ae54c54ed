/*
 * Looks up a video error kind in a fixed table of Chinese messages by linear scan, giving nullptr
 * for any kind the table does not list.
 */
#include "video/video_errors.h"

namespace qc {

const char* VideoFailureText(ErrorKind kind) {
    struct KindText {
        ErrorKind kind;
        const char* text;
    };
    // The table's order does not matter; the first entry whose kind matches wins.
    static constexpr KindText kTexts[] = {
        {VideoError::NotAClip, "不是可以读取的视频文件"},
        {VideoError::UnsupportedCoding, "不支持这种视频编码"},
        {VideoError::FrameTooLarge, "视频画面太大(宽或高超过 4096 像素)"},
        {VideoError::ClipDamaged, "视频文件已损坏,无法读取"},
        {VideoError::ClipTooLong, "视频超过 60 秒"},
        {VideoError::VideoUnavailable, "无法载入视频组件,请重新安装本程序"},
        {VideoError::EncodingFailed, "视频编码失败"},
    };
    for (const KindText& row : kTexts)
        if (row.kind == kind) return row.text;
    return nullptr;
}

}  // namespace qc
