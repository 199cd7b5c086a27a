// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zor/ZorCharList.h"

#include "platform/TextCodec.h"
#include "ui/zor/ZorGridWidget.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace dotwerk {

namespace {

// Side in screen pixels of each pattern pixel in the pattern column. The column width in
// setPatternWidth and the row height in rebuild use the same 4, plus room for the 5-pixel inset
// the picture is drawn at.
constexpr int kPatternCell = 4;

// Paints all three columns straight from the model. The table's items hold no text, so only the
// row count has to follow the font.
class CharListDelegate : public QStyledItemDelegate {
  public:
    explicit CharListDelegate(ZorCharList* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const zor::ZorModel& model = list_->zorModel();
        // With no font, or for a row past the font's character count, the cell is left unpainted.
        if (!model.hasFont() || index.row() >= model.font().count()) return;
        const zor::ZorFont& font = model.font();
        const zor::ZorChar& ch = font.chars[std::size_t(index.row())];
        // A row's code is the font's first code plus the row index; for example, with firstCode
        // 32, row 1 shows code 33.
        const int code = font.firstCode + index.row();
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        if (index.column() == 0) {
            QFont f(QStringLiteral("Verdana"));
            f.setPointSize(12);
            QColor colour = selected ? Qt::white : Qt::blue;
            bool bold = selected;
            // In an extended range, marked characters stand out in bold red, or light green when
            // selected. Unmarked ones shrink to 8 points in light grey.
            if (font.extRange) {
                if (ch.marked) {
                    colour = selected ? QColor(128, 255, 0) : Qt::red;
                    bold = true;
                } else {
                    f.setPointSize(8);
                    colour = selected ? Qt::white : QColor(192, 192, 192);
                }
            }
            f.setBold(bold);
            painter->setFont(f);
            painter->setPen(colour);
            // The character the code stands for in the font's set.
            const char32_t shown = font.charset->drawnCharacter(CharCode(code));
            painter->drawText(option.rect, Qt::AlignCenter, QString::fromUcs4(&shown, 1));
        } else if (index.column() == 1) {
            QFont f = option.font;
            f.setPointSize(8);
            f.setBold(selected);
            painter->setFont(f);
            painter->setPen(selected ? QColor(Qt::white) : QColor(128, 128, 128));
            painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              QString::number(code));
        } else {
            const zor::ZorColours& c = list_->colours();
            // paintCellPicture draws whole inner squares even for cells only partly inside the
            // rectangle, so the clip stops a tall pattern from spilling into the next row.
            painter->setClipRect(option.rect);
            paintCellPicture(*painter, ch.pixels, kPatternCell, option.rect.topLeft() + QPoint(5, 5), kWhite,
                             c.background, c.pixel, option.rect);
        }
        // Restoring undoes the clip, font and pen, so the next cell starts from the painter's
        // earlier state.
        painter->restore();
    }

  private:
    ZorCharList* list_;
};

} // namespace

ZorCharList::ZorCharList(const zor::ZorModel& model, QWidget* parent) : QTableWidget(parent), model_(model) {
    setObjectName(QStringLiteral("sgChars"));
    setColumnCount(3);
    setHorizontalHeaderLabels({QStringLiteral("Char"), QStringLiteral("Code"), QStringLiteral("pattern")});
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // rows are chosen with the arrows; Tab goes on to the next control
    setShowGrid(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
    setColumnWidth(0, 40);
    setColumnWidth(1, 30);
    // The delegate is parented to the table, which therefore owns it.
    setItemDelegate(new CharListDelegate(this));
    // Starts with a pattern width of 8.
    rebuild(8);
}

void ZorCharList::rebuild(int patternWidth) {
    const int rows = model_.hasFont() ? model_.font().count() : 0;
    setRowCount(rows);
    // Four screen pixels per pattern row plus 11 for the margins; for example, cellHeight 8 gives
    // 43. With no font, 8 rows are assumed.
    const int height = 4 * (model_.hasFont() ? model_.font().cellHeight : 8) + 11;
    verticalHeader()->setDefaultSectionSize(height);
    // The minimum never exceeds the row height, so it cannot push rows above the height just set.
    verticalHeader()->setMinimumSectionSize(std::min(height, 10));
    setPatternWidth(patternWidth);
    // The delegate reads the model at paint time, so a repaint is all that is needed to show new
    // contents.
    viewport()->update();
}

void ZorCharList::setPatternWidth(int patternWidth) {
    // For example, a pattern width of 8 gives a column 42 pixels wide.
    setColumnWidth(2, 4 * patternWidth + 10);
}

void ZorCharList::setColours(const zor::ZorColours& colours) {
    colours_ = colours;
    viewport()->update();
}

void ZorCharList::selectRow(int row) {
    // A negative or too-large row, including -1, is ignored.
    if (row < 0 || row >= rowCount()) return;
    // Blocking the selection model's signals keeps anything listening for row changes from loading
    // the character.
    const QSignalBlocker block(selectionModel());
    setCurrentCell(row, 0);
    QTableWidget::selectRow(row);
}

} // namespace dotwerk
