#pragma once

#include <QMainWindow>

namespace dotwerk {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace dotwerk
