// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mono/GuessPanel.h"

#include "ui/mono/GraphicsFrame.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dotwerk {

namespace {

constexpr int kThumbWidth = 192;
constexpr int kThumbHeight = 112;

// The candidate's picture in the tab's display colours, magnified by a whole number so the pixels
// stay sharp, on a backdrop of the thumbnail's size so the list lines up.
QPixmap thumbnail(const GuessCandidate& candidate, const DisplayColours& colours) {
    // The candidate's picture is built once here; every pixel of the thumbnail below is read from
    // this copy.
    const BitImage bits = candidate.picture();
    // Clamping to 1 keeps an empty picture from dividing by zero in the scale.
    const int w = std::max(1, bits.width()), h = std::max(1, bits.height());
    // The largest whole magnification that fits both ways. An 8 x 8 picture gives min(192/8,
    // 112/8) = min(24, 14) = 14. A picture wider than 192 gives 0, which is raised to 1 and then
    // clipped below.
    const int scale = std::max(1, std::min(kThumbWidth / w, kThumbHeight / h));
    QImage image(kThumbWidth, kThumbHeight, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(colours.backdrop));
    // The drawn area never leaves the thumbnail. At scale 1 a picture larger than 192 x 112 loses
    // its right and bottom parts.
    const int shownW = std::min(kThumbWidth, w * scale), shownH = std::min(kThumbHeight, h * scale);
    // This centres the drawn area. For 8 x 8 at scale 14 it is 112 x 112, so left = (192 - 112) /
    // 2 = 40 and top = 0.
    const int left = (kThumbWidth - shownW) / 2, top = (kThumbHeight - shownH) / 2;
    for (int y = 0; y < shownH; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(top + y));
        // Each thumbnail pixel maps back to the picture pixel x / scale, y / scale. The top byte
        // is forced to full alpha, as Format_RGB32 stores 0xFFRRGGBB.
        for (int x = 0; x < shownW; ++x)
            line[left + x] = 0xFF000000u | (bits.pixel(x / scale, y / scale) ? colours.ink : colours.background);
    }
    return QPixmap::fromImage(image);
}

} // namespace

// The candidates are copied into the panel. The frame is not owned and is used again when a
// candidate is drawn, so it must outlive the panel.
GuessPanel::GuessPanel(const std::vector<GuessCandidate>& candidates, GraphicsFrame* frame, QWidget* parent)
    : QDialog(parent), candidates_(candidates), frame_(frame) {
    setObjectName(QStringLiteral("frmGuess"));
    setWindowTitle(QStringLiteral("Guess the format"));
    // The panel deletes itself when it closes, so whoever creates it with new need not keep it.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* caption = new QLabel(QStringLiteral("Layouts that make sense for this table, best first. Pick one to "
                                              "draw it into the picture."),
                               this);
    caption->setWordWrap(true);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lvCandidates"));
    list_->setViewMode(QListView::IconMode);
    // Icon and grid sizes derive from the thumbnail box. The extra 24 x 48 in each grid cell
    // leaves room for the wrapped description under the icon.
    list_->setIconSize(QSize(kThumbWidth, kThumbHeight));
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setWordWrap(true);
    list_->setSpacing(6);
    list_->setGridSize(QSize(kThumbWidth + 24, kThumbHeight + 48));
    // The colours are read once, so the thumbnails do not follow later changes to the tab's
    // colours.
    const DisplayColours colours = frame_->workingPicture().colours();
    for (const auto& c : candidates_) {
        auto* item = new QListWidgetItem(QIcon(thumbnail(c, colours)), QString::fromStdString(c.describe()), list_);
        item->setToolTip(QString::fromStdString(c.describe()));
    }
    // The best candidate is preselected so "draw" works at once. With no candidates the current
    // row stays -1, and drawSelected does nothing.
    if (list_->count() > 0) list_->setCurrentRow(0);

    auto* buttons = new QDialogButtonBox(this);
    drawButton_ = buttons->addButton(QStringLiteral("draw"), QDialogButtonBox::AcceptRole);
    drawButton_->setObjectName(QStringLiteral("btnDraw"));
    drawButton_->setDefault(true);
    auto* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("btnClose"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    // Four thumbnails a row; as many rows as the candidates need, two at most before scrolling.
    const int rows = std::clamp((int(candidates_.size()) + 3) / 4, 1, 2);
    // Four grid cells across plus 40 for margins. The height is one or two cells plus 110 for the
    // caption and the buttons.
    resize(4 * (kThumbWidth + 24) + 40, rows * (kThumbHeight + 48) + 110);

    // The button's clicked signal is used, not the box's accepted signal. The dialog therefore
    // closes only through drawSelected, and with nothing to draw it stays open.
    connect(drawButton_, &QPushButton::clicked, this, &GuessPanel::drawSelected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click or Enter on an item draws it too. The item argument is dropped and the
    // current row is used.
    connect(list_, &QListWidget::itemActivated, this, [this] { drawSelected(); });
}

void GuessPanel::drawSelected() {
    const int row = list_->currentRow();
    if (row < 0 || row >= int(candidates_.size())) return;
    frame_->drawBits(candidates_[std::size_t(row)].picture());
    // The signal goes out before accept, so receivers still see a live panel. accept then closes
    // it, and the panel deletes itself.
    emit drawn(candidates_[std::size_t(row)]);
    accept();
}

} // namespace dotwerk
