#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Venmora");
    QWidget w;
    w.setWindowTitle("Venmora");
    w.show();
    return app.exec();
}
