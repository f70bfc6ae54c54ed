#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"

#include "export/export_handlers.h"

namespace qc {

struct ExportControls;

enum class SaveType { Png, Jpeg, Gif, WebP };

// Where 另存为… writes and as what. `confirmed`: the dialog named this very file, so it asked
// before replacing one; a name we completed with an extension never replaces anything.
struct SaveTarget {
    QString path;
    SaveType type = SaveType::Png;
    bool confirmed = false;
};

// The dialog's filters, the animated GIF first and only with an animation.
QStringList SaveAsFilters(bool animated);
// The type a chosen name asks for: its extension when it is one we write, otherwise the chosen
// filter's, added to the name.
SaveTarget SaveTargetFor(const QString& chosen, const QString& filter, bool animated);

// Writes `bytes` to `path` (UTF-8) under a temporary name first: over the file there only when
// `confirmed` (the dialog asked), otherwise as " (2)" and so on beside it. Gives the path
// written. Any thread.
Result<std::string> WriteSaveTarget(const std::string& path, bool confirmed,
                                    std::span<const std::uint8_t> bytes);

// 另存为… and Ctrl+Shift+S: asks for a folder, name and type, starting in the folder it last wrote
// to (the desktop folder the first time), then writes the meme there; the save button shows the
// outcome as for 保存到桌面. With no picture nothing is asked and the button says why.
void OnSaveAsRequested(ExportControls& ui, ExportDone done = {});

}  // namespace qc
