#include "ui/shell/MainWindow.h"

namespace dotwerk {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) { setObjectName(QStringLiteral("Form1")); }

} // namespace dotwerk
