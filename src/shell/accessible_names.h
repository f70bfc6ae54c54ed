#pragma once

class QObject;
class QString;

namespace qc {

// What a screen reader says for each of the 26 controls, in Chinese: the name, and where it
// helps a description. Controls whose own text names them (the labels, the buttons) keep it.
struct AccessibleText {
    const char* control;      // its name in the window definition
    const char* name;         // nullptr: the control's own text
    const char* description;  // nullptr: none
};

// The entry for a control of the window definition, or nullptr.
const AccessibleText* AccessibleTextOf(const QObject* control);

// Gives every control of `window` its name and description, and makes Qt's accessibility ask
// us about the few that need more than a name: the picture (what it shows), the font size
// slider (its value in points), and the two controls that are no widgets (the font dialog and
// the drop target), which become children of the window so that they can be found too.
void NameControlsForScreenReaders(QObject& window);

}  // namespace qc
