// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/mono/FormatGuess.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;

namespace dotwerk {

class GraphicsFrame;

// "Guess the format": the layouts that make sense for a pasted table, as thumbnails, best first.
// The one the user picks is drawn into the graphics tab's picture as "convert" draws a table.
class GuessPanel : public QDialog {
    Q_OBJECT
  public:
    GuessPanel(const std::vector<GuessCandidate>& candidates, GraphicsFrame* frame, QWidget* parent);

    const std::vector<GuessCandidate>& candidates() const { return candidates_; }

  signals:
    // After the picked candidate is drawn.
    void drawn(const dotwerk::GuessCandidate& candidate);

  private:
    void drawSelected();

    std::vector<GuessCandidate> candidates_;
    GraphicsFrame* frame_;
    QListWidget* list_ = nullptr;
    QPushButton* drawButton_ = nullptr;
};

} // namespace dotwerk
