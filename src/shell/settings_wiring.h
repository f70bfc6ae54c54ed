#pragma once

namespace qc {

class SettingsStore;
struct WindowParts;

// Hands what the last run kept to the window's parts (the open and save folders, the outline
// picked last, the favourite and recent templates) and keeps each of them as it changes. The
// caption itself still starts as the window definition says.
void AttachSettings(WindowParts& ui, SettingsStore& settings);

}  // namespace qc
