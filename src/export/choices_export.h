#pragma once

#include <QPushButton>
#include <functional>
#include <memory>
#include <string>

#include "export/export_encoding.h"

namespace qc {

// What a save or copy with the dialog's choices made: the path written (a save) or the cache
// file (a copy; empty when none could be kept), and the settings chosen.
struct ChoicesExported {
    std::string path;
    EncodeTrial chosen;
    std::int64_t bytes = 0;
};
using ChoicesExportDone = std::function<void(const Result<ChoicesExported>&)>;

// Encodes off the window's thread under `button` (one job at a time there), which shows
// 保存中…/复制中… and then the outcome as 保存到桌面 and 复制图片 show theirs.
// The save writes `path` (replacing it only when `confirmed`, as 另存为… does) and finishes
// even if the window closes; the copy stops then and leaves the clipboard alone.
void StartChoicesSave(QPushButton* button, std::shared_ptr<const ExportSource> source,
                      ExportPlan plan, std::string path, bool confirmed, ChoicesExportDone done);
void StartChoicesCopy(QPushButton* button, std::shared_ptr<const ExportSource> source,
                      ExportPlan plan, std::string cacheFolder, std::string name,
                      ChoicesExportDone done);

}  // namespace qc
