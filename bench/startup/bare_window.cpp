// bench/startup/bare_window.cpp
// The yardstick for start-up: a plain Qt main window with a menu bar and a
// fixed 441 x 248 client area, and nothing else. Whatever tembrix05 costs
// beyond this window is the program's own.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare window");
    for (const char* title : {"Edit", "Mode", "Defaults", "Constants", "Help"}) {
        window.menuBar()->addMenu(title)->addAction("Item");
    }
    auto* client = new QWidget(&window);
    client->setFixedSize(441, 248);
    window.setCentralWidget(client);
    window.show();
    return app.exec();
}
