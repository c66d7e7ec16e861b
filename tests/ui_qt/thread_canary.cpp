// A worker that calls a widget through our code: the window's-thread check must stop the
// program and say where, or the test that runs this fails.
#include "ui/qt/main_window.h"
#include "ui/qt/result_model.h"

#include <QApplication>

#include <cstdio>
#include <thread>

using namespace shareseek;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MainWindow window(mainWindowCaption("forum.example"));
    std::thread worker([&] { window.model(control::超级列表框1)->appendRow(); });
    worker.join();
    std::puts("the widget was touched off the window's thread and nothing stopped it");
    return 0;
}
