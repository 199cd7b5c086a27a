// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

namespace dotwerk {

// A combo box that says when its list is about to drop down, so that the list can be refilled first.
class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override {
        textBeforeDropDown_ = currentText();
        emit aboutToDropDown();
        QComboBox::showPopup();
    }

    // A list dismissed without a choice keeps what was chosen before it was refilled.
    void hidePopup() override {
        QComboBox::hidePopup();
        if (currentIndex() < 0 && !textBeforeDropDown_.isEmpty()) {
            const int index = findText(textBeforeDropDown_);
            if (index >= 0) setCurrentIndex(index);
        }
        textBeforeDropDown_.clear();
    }

signals:
    void aboutToDropDown();

private:
    QString textBeforeDropDown_;
};

} // namespace dotwerk
