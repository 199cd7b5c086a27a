// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/mono/DisplayPresets.h"
#include "core/mono/WorkingPicture.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace dotwerk {

// The "display:" drop-down of the graphics tab: choosing a display sets the size fields, the byte
// orientation and "Inverted" in one step; "custom" changes nothing. The controls stay the user's:
// once one of them no longer matches the chosen display, the drop-down goes back to "custom".
class DisplayPresetBox : public QWidget {
    Q_OBJECT
  public:
    struct Targets {
        QComboBox* width = nullptr;
        QComboBox* height = nullptr;
        QButtonGroup* orientation = nullptr; // button ids are ByteOrientation values
        QCheckBox* inverted = nullptr;
        QCheckBox* header = nullptr; // "Include header size"
        // A new size starts a blank picture: with a drawing on it the user is asked first.
        const WorkingPicture* picture = nullptr;
        // Takes the size the fields show at once (typing waits for a pause before it does).
        std::function<void()> applySize;
    };

    DisplayPresetBox(const Targets& targets, QWidget* parent = nullptr);

    QComboBox* comboBox() const { return combo_; }
    // The chosen preset's name; empty for "custom".
    QString presetName() const;
    // Shows the preset of that name (or "custom") without setting anything.
    void showPreset(const QString& name);
    // Goes back to "custom" when the controls no longer match the chosen preset.
    void recheck() { controlChanged(); }

  private:
    void chosen(int index);
    void controlChanged();
    bool mayDiscardDrawing() const;
    bool matches(const DisplayPreset& preset) const;
    void showCustom();

    Targets targets_;
    QComboBox* combo_ = nullptr;
    bool applying_ = false;
};

} // namespace dotwerk
