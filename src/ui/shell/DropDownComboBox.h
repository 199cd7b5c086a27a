#pragma once

#include <QComboBox>

namespace dotwerk {

// A combo box that says when its list is about to drop down, so that the list can be refilled first.
class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override {
        emit aboutToDropDown();
        QComboBox::showPopup();
    }

signals:
    void aboutToDropDown();
};

} // namespace dotwerk
