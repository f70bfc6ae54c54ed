/*
 * Saves a meme to disk as a JPEG. It captures the meme's pixels, encodes them at quality 95 and
 * writes them as a new file. The desktop save names the file after the current date and time.
 */
#include "export/desktop_save.h"

#include "base/save_file.h"
#include "convert/date_time_text.h"
#include "convert/gbk.h"
#include "export/bmp_snapshot.h"
#include "export/desktop_folder.h"
#include "export/jpeg_writer.h"
#include "export/snapshot.h"

namespace qc {

Result<std::vector<std::uint8_t>> SavedJpeg(const Bitmap& pixels) {
    return EncodeJpeg(ViewOf(pixels), 95);
}

Result<std::string> SaveMemeAs(const Meme& meme, const std::string& folder,
                               const std::string& name) {
    auto pixels = CaptureMemePixels(meme);
    // A capture that fails stops the save before any file is made.
    QC_TRY(pixels);
    auto jpeg = SavedJpeg(*pixels);
    QC_TRY(jpeg);
    return SaveNewFile(folder, name, ".jpg", *jpeg);
}

Result<std::string> SaveMemeToDesktop(const Meme& meme) {
    const std::string folder = DesktopFolder();
    // The date-time text is GBK; the file system takes UTF-8, so 年月日时分秒 stay as such.
    const std::string name = Utf8FromGbk(DateTimeToText(CurrentDateTime()));
    return SaveMemeAs(meme, folder, name);
}

}  // namespace qc
