// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mono/DisplayPresetBox.h"
#include "ui/shell/Utilities.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

namespace dotwerk {

namespace {

// What choosing the entry sets, then the addressing mode it assumes.
QString presetToolTip(const DisplayPreset& preset) {
    // A preset with a width of 0 or less keeps the current size. The first line lists what the
    // preset sets; the second comes from describeDisplayPreset.
    const QString size = preset.width > 0 ? QStringLiteral("%1 x %2").arg(preset.width).arg(preset.height)
                                          : QStringLiteral("the size as it is");
    return QStringLiteral("Sets %1, %2, Inverted %3, Include header size %4.\n")
               .arg(size, QString::fromLatin1(byteOrientationName(preset.orientation)),
                    preset.inverted ? QStringLiteral("on") : QStringLiteral("off"),
                    preset.header ? QStringLiteral("on") : QStringLiteral("off")) +
           QString::fromStdString(describeDisplayPreset(preset));
}

QString customToolTip() {
    return QStringLiteral("Sets the size, byte orientation, Inverted and Include header size that a display or a "
                          "drawing library wants");
}

} // namespace

DisplayPresetBox::DisplayPresetBox(const Targets& targets, QWidget* parent) : QWidget(parent), targets_(targets) {
    setObjectName(QStringLiteral("pnlDisplay"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("display:"), this);
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("cbDisplay"));
    label->setBuddy(combo_);
    // Entry 0 is "custom" and entry i is displayPresets()[i - 1]. chosen, controlChanged and
    // showPreset all rely on this mapping.
    combo_->addItem(QStringLiteral("custom"));
    combo_->setItemData(0, QStringLiteral("Keeps the size, orientation and Inverted as they are"), Qt::ToolTipRole);
    for (const auto& preset : displayPresets()) {
        combo_->addItem(QString::fromStdString(preset.name));
        combo_->setItemData(combo_->count() - 1, presetToolTip(preset), Qt::ToolTipRole);
    }
    combo_->setToolTip(customToolTip());
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(label);
    layout->addWidget(combo_, 1);

    // activated fires only on a user's choice, not on setCurrentIndex. As a result showCustom and
    // showPreset never apply a preset.
    connect(combo_, &QComboBox::activated, this, &DisplayPresetBox::chosen);
    connect(targets_.width, &QComboBox::editTextChanged, this, &DisplayPresetBox::controlChanged);
    connect(targets_.height, &QComboBox::editTextChanged, this, &DisplayPresetBox::controlChanged);
    connect(targets_.orientation, &QButtonGroup::idToggled, this, &DisplayPresetBox::controlChanged);
    connect(targets_.inverted, &QCheckBox::toggled, this, &DisplayPresetBox::controlChanged);
    // The header box is optional in Targets, so every use of it checks for null.
    if (targets_.header) connect(targets_.header, &QCheckBox::toggled, this, &DisplayPresetBox::controlChanged);
}

void DisplayPresetBox::chosen(int index) {
    if (index <= 0) return; // "custom" leaves everything as it is
    const DisplayPreset preset = displayPresets()[std::size_t(index - 1)];
    const QString w = QString::number(preset.width), h = QString::number(preset.height);
    // Only a preset with a size, and a size unlike the fields' text, counts as new. The comparison
    // is on text, so " 64" in a field differs from "64".
    const bool newSize =
        preset.width > 0 && (targets_.width->currentText() != w || targets_.height->currentText() != h);
    // If the user refuses, no control is touched and the drop-down shows "custom", because the
    // controls do not match the chosen entry.
    if (newSize && !mayDiscardDrawing()) {
        showCustom();
        return;
    }
    // While applying_ is set, controlChanged does not fall back to "custom". The controls are set
    // one by one and match the preset only once all are done.
    applying_ = true;
    if (newSize) {
        // Both fields first, quietly, then one new picture at the final size.
        {
            const QSignalBlocker quietWidth(targets_.width), quietHeight(targets_.height);
            targets_.width->setEditText(w);
            targets_.height->setEditText(h);
        }
        // Without applySize, the height field's signal is raised by hand so that the usual size
        // handling picks up both new values.
        if (targets_.applySize)
            targets_.applySize();
        else
            emit targets_.height->editTextChanged(h);
    }
    // Set, not clicked: "Inverted" is disabled while "BMP file" is chosen, and a preset still sets it.
    if (auto* button = targets_.orientation->button(int(preset.orientation))) button->setChecked(true);
    targets_.inverted->setChecked(preset.inverted);
    // The header as --display leaves it: a table sent to the display as it is has none.
    if (targets_.header) targets_.header->setChecked(preset.header);
    applying_ = false;
    // After a successful choice the drop-down's tooltip describes the chosen preset.
    combo_->setToolTip(presetToolTip(preset));
}

bool DisplayPresetBox::mayDiscardDrawing() const {
    // With no picture to check, a new size never asks.
    if (!targets_.picture) return true;
    const Rgb background = targets_.picture->colours().background;
    const auto& pixels = targets_.picture->picture().pixels();
    // A picture whose pixels all equal the background colour is dropped without asking. So is a
    // picture with no pixels at all.
    const bool blank = std::all_of(pixels.begin(), pixels.end(), [&](Rgb p) { return p == background; });
    return blank || askQuestion(QStringLiteral("The display's size starts a new, blank picture and the drawing "
                                               "is lost.\r\n\r\nChange the size?"));
}

bool DisplayPresetBox::matches(const DisplayPreset& preset) const {
    // For a preset without a size the size fields are ignored. The header is compared only when
    // there is a header box.
    if (preset.width > 0 && (targets_.width->currentText() != QString::number(preset.width) ||
                             targets_.height->currentText() != QString::number(preset.height)))
        return false;
    return targets_.orientation->checkedId() == int(preset.orientation) &&
           targets_.inverted->isChecked() == preset.inverted &&
           (!targets_.header || targets_.header->isChecked() == preset.header);
}

void DisplayPresetBox::controlChanged() {
    // Nothing is checked while "custom" shows or while a preset is being applied.
    if (applying_ || combo_->currentIndex() <= 0) return;
    if (!matches(displayPresets()[std::size_t(combo_->currentIndex() - 1)])) showCustom();
}

void DisplayPresetBox::showCustom() {
    // Blocks the drop-down's index signals while it goes back to "custom".
    const QSignalBlocker quiet(combo_);
    combo_->setCurrentIndex(0);
    combo_->setToolTip(customToolTip());
}

QString DisplayPresetBox::presetName() const {
    return combo_->currentIndex() > 0 ? combo_->currentText() : QString();
}

void DisplayPresetBox::showPreset(const QString& name) {
    // findText returns -1 for an unknown name, which std::max turns into index 0, "custom".
    const int index = name.isEmpty() ? 0 : std::max(0, combo_->findText(name));
    const QSignalBlocker quiet(combo_);
    combo_->setCurrentIndex(index);
    combo_->setToolTip(index > 0 ? presetToolTip(displayPresets()[std::size_t(index - 1)]) : customToolTip());
}

} // namespace dotwerk
