#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;

namespace shareseek {

// The "频道" window: the channels the channel source reads, one name a line, 确定 and 取消.
class ChannelsDialog : public QDialog {
public:
    ChannelsDialog(const std::vector<std::string>& channels, QWidget* parent = nullptr);
    // The names in the box (lines that are no channel's name left out).
    std::vector<std::string> channels() const;
    QPlainTextEdit* listBox() const { return list_; }

private:
    QPlainTextEdit* list_;
};

} // namespace shareseek
