/*
 * Builds the TemplateDialogs used outside tests from Qt's standard input dialog and message boxes.
 * Each callback blocks until the user answers. askName returns nothing when cancelled, while an
 * accepted empty field comes back as an empty string.
 */
#include "picture/template_dialogs.h"

#include <QInputDialog>
#include <QMessageBox>

namespace qc {

TemplateDialogs TemplateDialogs::Platform() {
    TemplateDialogs dialogs;
    dialogs.askName = [](QWidget* parent, const QString& title, const QString& label,
                         const QString& text) -> std::optional<QString> {
        bool ok = false;
        const QString name =
            QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
        if (!ok) return std::nullopt;
        return name;
    };
    // No is the default button, so pressing Enter or closing the box counts as a refusal.
    dialogs.confirm = [](QWidget* parent, const QString& title, const QString& text) {
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    dialogs.tell = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::warning(parent, title, text);
    };
    return dialogs;
}

}  // namespace qc
