/*
 * Carries out the desktop calls on Qt: message boxes, the clipboard, opening web addresses,
 * showing a file in the file manager, starting processes, whole-file reads and writes, a save
 * dialog, a seeded random source and a millisecond tick. The dialog, clipboard, address and
 * file-manager calls check that they run on the window's thread; startProcess, the file calls and
 * the random and tick calls do not. Paths cross into Qt by decoding the platform's bytes and come
 * back by encoding them again.
 */
#include "ui/qt/qt_desktop_services.h"

#include "files/whole_file.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/window_thread.h"
#include "web/address.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include <chrono>

namespace shareseek {
namespace {

// Qt's name for a path of the platform's bytes.
QString fileName(const FilePath& path) {
    // Decoded with Qt's local file-name encoding; chooseSaveFile turns the chosen name back with
    // encodeName.
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

} // namespace

MessageAnswer QtDesktopServices::showMessage(const Text& message, MessageButtons buttons) {
    SHARESEEK_ON_WINDOW_THREAD();
    QMessageBox box(QMessageBox::NoIcon, qs(u8"信息："), toQString(message),
                    buttons == MessageButtons::yesNo ? QMessageBox::Yes | QMessageBox::No
                                                     : QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // messages echo addresses and titles from pages
    box.setWindowModality(Qt::ApplicationModal);
    const int answer = box.exec();
    // With only OK, the answer is ok however the box was closed; with Yes and No, anything but
    // Yes, such as Escape, counts as no.
    if (buttons == MessageButtons::ok)
        return MessageAnswer::ok;
    return answer == QMessageBox::Yes ? MessageAnswer::yes : MessageAnswer::no;
}

bool QtDesktopServices::setClipboardText(const Text& text) {
    SHARESEEK_ON_WINDOW_THREAD();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a clipboard nothing is copied and the caller gets false.
    if (!clipboard)
        return false;
    clipboard->setText(toQString(text));
    return true;
}

void QtDesktopServices::openAddress(const Text& address) {
    SHARESEEK_ON_WINDOW_THREAD();
    // The one rule of what may be opened; the address is read as written, never guessed at
    // as fromUserInput would.
    if (isWebAddress(address))
        QDesktopServices::openUrl(QUrl(toQString(address), QUrl::TolerantMode));
}

void QtDesktopServices::showInFileManager(const FilePath& path) {
    SHARESEEK_ON_WINDOW_THREAD();
    const QUrl file = QUrl::fromLocalFile(fileName(path));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The arguments are a list of file URLs and an empty startup id.
    call << QStringList{file.toString()} << QString();
    // Blocks the window for up to 3000 ms while it waits for a reply.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage) // no file manager offers it: the folder
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName(path)).absolutePath()));
}

void QtDesktopServices::startProcess(const Text& commandLine) {
    // Split with quoting honoured: "a b" c gives two words; a line of only spaces gives none and
    // starts nothing.
    QStringList words = QProcess::splitCommand(toQString(commandLine));
    if (words.isEmpty())
        return;
    const QString program = words.takeFirst();
    // Detached: the program runs on its own and no result or exit status comes back.
    QProcess::startDetached(program, words);
}

std::optional<Bytes> QtDesktopServices::readFile(const FilePath& path) {
    return readWholeFile(path);
}

std::optional<FilePath> QtDesktopServices::chooseSaveFile(const Text& caption,
                                                          const FilePath& suggested) {
    SHARESEEK_ON_WINDOW_THREAD();
    const QString chosen =
        QFileDialog::getSaveFileName(nullptr, toQString(caption), fileName(suggested));
    if (chosen.isEmpty())
        return std::nullopt;
    const QByteArray bytes = QFile::encodeName(chosen);
    return FilePath(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool QtDesktopServices::writeFile(const FilePath& path, const Bytes& bytes) {
    return writeWholeFile(path, bytes);
}

void QtDesktopServices::seedRandom(std::uint32_t seed) {
    random_.seed(seed);
}

int QtDesktopServices::randomBetween(int low, int high) {
    // Both ends are included: randomBetween(1, 6) gives 1 through 6; low must not exceed high. The
    // same seed to seedRandom gives the same sequence.
    return std::uniform_int_distribution<int>(low, high)(random_);
}

std::uint32_t QtDesktopServices::tickCount() {
    // Milliseconds of the monotonic clock cut to 32 bits, so the count wraps about every 49.7
    // days; only differences between ticks mean anything.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

} // namespace shareseek
