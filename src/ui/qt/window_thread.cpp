/*
 * Backs SHARESEEK_ON_WINDOW_THREAD by comparing the calling thread with the application's thread.
 */
#include "ui/qt/window_thread.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace shareseek {

void expectWindowThread(const char* file, int line, const char* function) {
    const QCoreApplication* application = QCoreApplication::instance();
    // Before the application exists, or on its own thread, nothing is checked.
    if (!application || QThread::currentThread() == application->thread())
        return;
    std::fprintf(stderr, "shareseek: a widget was touched off the window's thread in %s (%s:%d)\n",
                 function, file, line);
    std::abort();
}

} // namespace shareseek
