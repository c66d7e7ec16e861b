#pragma once

#include <QDialogButtonBox>

class QDialog;

namespace shareseek {

// The 确定 and 取消 buttons of a small window of ours, accepting and rejecting it.
QDialogButtonBox* confirmButtons(QDialog& dialog);

} // namespace shareseek
