// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/zor/ZorFont.h"
#include "core/zor/ZorView.h"

#include <QTableWidget>

namespace dotwerk {

// The ZOR's character list: one row per character with its byte, its code and its stored pattern.
// Everything is painted from the model, so filling the list only sets the row count.
class ZorCharList : public QTableWidget {
    Q_OBJECT
  public:
    explicit ZorCharList(const zor::ZorModel& model, QWidget* parent = nullptr);

    // Rows, row heights and the pattern column's width (4 * patternWidth + 10) from the font.
    void rebuild(int patternWidth);
    void setPatternWidth(int patternWidth);
    void setColours(const zor::ZorColours& colours);
    const zor::ZorColours& colours() const { return colours_; }
    const zor::ZorModel& zorModel() const { return model_; }
    // Selects the row without loading it (the editor keeps its character).
    void selectRow(int row);

  private:
    const zor::ZorModel& model_;
    zor::ZorColours colours_;
};

} // namespace dotwerk
