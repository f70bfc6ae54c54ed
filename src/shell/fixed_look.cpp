/*
 * Gives the program one look on every platform: the Fusion style plus a palette built around the
 * button-face colour, with black text, white edit fields and a blue selection.
 */
#include "shell/fixed_look.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "shell/window_start.h"

namespace qc {

QPalette FixedPalette() {
    // Built from the button face, so the bevel shades and the disabled texts follow from it.
    QPalette palette(kButtonFace);
    // Active and Inactive get the same colours, so the window looks the same whether or not it has
    // focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, kButtonFace);
        palette.setColor(group, QPalette::Button, kButtonFace);
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::AlternateBase, QColor(247, 247, 247));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        palette.setColor(group, QPalette::ToolTipText, Qt::black);
        palette.setColor(group, QPalette::Highlight, QColor(0, 120, 215));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::PlaceholderText, QColor(109, 109, 109));
        palette.setColor(group, QPalette::Link, QColor(0, 0, 255));
    }
    // Disabled keeps the derived text colours but takes the button face for backgrounds, Base
    // included, so a disabled edit field turns grey rather than white.
    palette.setColor(QPalette::Disabled, QPalette::Window, kButtonFace);
    palette.setColor(QPalette::Disabled, QPalette::Button, kButtonFace);
    palette.setColor(QPalette::Disabled, QPalette::Base, kButtonFace);
    return palette;
}

void ApplyFixedLook(QApplication& app) {
    // Without Fusion the platform's default style stays, and the palette is applied all the same.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    app.setPalette(FixedPalette());
}

}  // namespace qc
