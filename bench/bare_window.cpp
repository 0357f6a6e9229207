// The yardstick for start-up: a bare Qt window with a list and a label.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("BareWindow");
    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(new QLabel("0"));
    layout->addWidget(new QListWidget);
    window.setCentralWidget(central);
    window.show();
    return app.exec();
}
