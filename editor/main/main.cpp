#include <QApplication>
#include <QMainWindow>
#include <QTextEdit>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvero"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Talvero"));
    window.setCentralWidget(new QTextEdit(&window));
    window.resize(640, 536);
    window.show();
    return app.exec();
}
