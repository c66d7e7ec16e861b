/*
 * Stands in for desktop services in tests. It logs each message, opened address, file manager
 * path, process, save suggestion, seed and random range, and it answers from queues filled
 * beforehand, falling back to a default when a queue is empty. Files live in an in-memory map that
 * writeFile fills and readFile reads. Only the message log and answer queue take mutex_; the other
 * members are used without it.
 */
#include "support/fake_desktop.h"

#include <algorithm>

namespace shareseek::testing {

MessageAnswer FakeDesktop::showMessage(const Text& message, MessageButtons buttons) {
    std::lock_guard lock(mutex_);
    messages_.push_back({message, buttons});
    // With no queued answer, a message with only an ok button returns ok and any other returns no.
    if (answers_.empty())
        return buttons == MessageButtons::ok ? MessageAnswer::ok : MessageAnswer::no;
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

bool FakeDesktop::setClipboardText(const Text& text) {
    // clipboardBusy makes the copy fail and leaves the clipboard unchanged.
    if (clipboardBusy)
        return false;
    clipboard = text;
    return true;
}

void FakeDesktop::openAddress(const Text& address) {
    openedAddresses.push_back(address);
}
void FakeDesktop::showInFileManager(const FilePath& path) {
    fileManagerPaths.push_back(path);
}
void FakeDesktop::startProcess(const Text& commandLine) {
    processes.push_back(commandLine);
}

std::optional<Bytes> FakeDesktop::readFile(const FilePath& path) {
    const auto found = files.find(path);
    if (found == files.end())
        return std::nullopt;
    return found->second;
}

std::optional<FilePath> FakeDesktop::chooseSaveFile(const Text&, const FilePath& suggested) {
    suggestedSaves.push_back(suggested);
    // Queued answers, which may be empty optionals, are given out in order; with none queued, the
    // suggested path is returned as the choice.
    if (saveAnswers.empty())
        return suggested;
    const std::optional<FilePath> answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

bool FakeDesktop::writeFile(const FilePath& path, const Bytes& bytes) {
    // filesReadOnly refuses every write and leaves files unchanged.
    if (filesReadOnly)
        return false;
    files[path] = bytes;
    return true;
}

void FakeDesktop::seedRandom(std::uint32_t seed) {
    seeds.push_back(seed);
}

int FakeDesktop::randomBetween(int low, int high) {
    ranges.emplace_back(low, high);
    int value = low;
    if (!draws_.empty()) {
        // A queued draw is clamped into the asked range, so drawNext(50) followed by
        // randomBetween(1, 10) gives 10; with no draw queued, the low end comes back.
        value = std::clamp(draws_.front(), low, high);
        draws_.pop_front();
    }
    return value;
}

std::uint32_t FakeDesktop::tickCount() {
    // Each call returns 16 more than the previous one, so elapsed time advances without a real
    // clock.
    return ticks_ += 16;
}

void FakeDesktop::answerNext(MessageAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

void FakeDesktop::drawNext(int value) {
    draws_.push_back(value);
}

std::vector<FakeDesktop::Message> FakeDesktop::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

} // namespace shareseek::testing
