#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace qc {

// The questions and notices of the user's templates, so tests can answer them in place of a
// person: a name asked for (nothing when cancelled), a yes-or-no confirmation and a notice.
struct TemplateDialogs {
    std::function<std::optional<QString>(QWidget* parent, const QString& title,
                                         const QString& label, const QString& text)>
        askName;
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> confirm;
    std::function<void(QWidget* parent, const QString& title, const QString& text)> tell;

    // The platform's input dialog and message boxes.
    static TemplateDialogs Platform();
};

}  // namespace qc
