/*
 * Gives a dialog a button box whose 确定 and 取消 buttons accept and reject it. The box is parented to
 * the dialog, and the caller places it.
 */
#include "ui/qt/dialog_buttons.h"

#include "ui/qt/qt_text.h"

#include <QDialog>
#include <QDialogButtonBox>

namespace shareseek {

QDialogButtonBox* confirmButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(qs(u8"确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(qs(u8"取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace shareseek
