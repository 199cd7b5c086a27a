// SPDX-License-Identifier: GPL-3.0-or-later
// The ZOR window's tool panel and its " User colors " group.
#include "ui/shell/Utilities.h"
#include "ui/zor/ZorCharList.h"
#include "ui/zor/ZorGridWidget.h"
#include "ui/zor/ZorWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace dotwerk {

namespace {

// Each colour item is drawn filled with its colour, its name 5 pixels in.
class ColourItemDelegate : public QStyledItemDelegate {
  public:
    // Paints colour-list items with their own colour as the fill. The text colour is fixed per
    // list, so the names stay readable against their fills.
    ColourItemDelegate(QObject* parent, QColor textColour) : QStyledItemDelegate(parent), text_(textColour) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // colourList stores each item's colour under Qt::UserRole.
        const QColor fill = index.data(Qt::UserRole).value<QColor>();
        painter->fillRect(option.rect, fill);
        // A selected item keeps its colour fill and gets a dotted dark grey outline.
        if (option.state & QStyle::State_Selected) painter->setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        if (option.state & QStyle::State_Selected) painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->setPen(text_);
        painter->drawText(option.rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
    }

  private:
    QColor text_;
};

// Items are added in the order of the colour table, so a combo index is also an index into that
// table; the chosen handler in buildUserColours relies on this.
template <std::size_t N>
QComboBox* colourList(QWidget* parent, const char* name, const zor::NamedColour (&items)[N], QColor textColour) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const auto& item : items)
        box->addItem(QString::fromLatin1(item.name),
                     QColor(red(item.colour), green(item.colour), blue(item.colour)));
    box->setItemDelegate(new ColourItemDelegate(box, textColour));
    return box;
}

// With TabFocus, clicking a tool button does not take keyboard focus from the control that has it.
QPushButton* toolButton(QWidget* parent, const QString& caption, const QString& hint, const char* name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setFixedSize(26, 22);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

QWidget* ZorWindow::buildToolPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlTools"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    using zor::ShiftDirection;
    // Each line is a 52-pixel label followed by its buttons; the stretch keeps the buttons packed
    // to the left.
    const auto row = [&](const QString& label, std::initializer_list<QPushButton*> buttons) {
        auto* line = new QHBoxLayout;
        line->setSpacing(2);
        auto* text = new QLabel(label, panel);
        text->setFixedWidth(52);
        line->addWidget(text);
        for (QPushButton* b : buttons)
            line->addWidget(b);
        line->addStretch(1);
        layout->addLayout(line);
    };
    // Each click passes the operation and its refresh flags to edit(). When no flags are given,
    // ImageOnly is used.
    const auto connectTool = [this](QPushButton* button, auto operation, int refresh = ImageOnly) {
        connect(button, &QPushButton::clicked, this, [this, operation, refresh] { edit(operation, refresh); });
        return button;
    };
    // These four arrays and the naming arrays below line up by index: entry i holds the arrow,
    // direction, object names and hints of one direction.
    const QString arrows[4] = {QStringLiteral("\u2192"), QStringLiteral("\u2190"), QStringLiteral("\u2193"),
                               QStringLiteral("\u2191")};
    const ShiftDirection dirs[4] = {ShiftDirection::Right, ShiftDirection::Left, ShiftDirection::Down,
                                    ShiftDirection::Up};
    const char* const shiftNames[4] = {"btnShiftRight", "btnShiftLeft", "btnShiftDown", "btnShiftUp"};
    const char* const shiftHints[4] = {"Shift right", "Shift left", "Shift down", "Shift up"};
    const char* const snapNames[4] = {"btnSnapRight", "btnSnapLeft", "btnSnapDown", "btnSnapUp"};
    const char* const snapHints[4] = {"Snap right", "Snap left", "Snap down", "Snap up"};
    QPushButton* shifts[4];
    QPushButton* snaps[4];
    // The direction is captured by value in each iteration, so each button keeps its own
    // direction.
    for (int i = 0; i < 4; ++i) {
        const ShiftDirection d = dirs[i];
        shifts[i] = connectTool(toolButton(panel, arrows[i], QString::fromLatin1(shiftHints[i]), shiftNames[i]),
                                [this, d] { model_.shift(d); });
        snaps[i] = connectTool(toolButton(panel, arrows[i], QString::fromLatin1(snapHints[i]), snapNames[i]),
                               [this, d] { model_.snap(d); });
    }
    row(QStringLiteral("move"), {shifts[0], shifts[1], shifts[2], shifts[3]});
    row(QStringLiteral("snap"), {snaps[0], snaps[1], snaps[2], snaps[3]});

    // The single tools, two to a line, each button with its label beside it.
    struct Single {
        const char* label;
        const char* hint;
        const char* name;
        const char* caption;
        std::function<void()> operation;
        int refresh;
    };
    // Add and Del change the character count, so they refresh with FontShape. Del also gives the
    // model a callback that puts its question to the user and returns the answer.
    const Single singles[] = {
        {"Invert", "Invert", "btnInvert", "\u25D1", [this] { model_.invert(); }, ImageOnly},
        {"Flip horizontal", "Flip horizontal", "btnFlipH", "\u2194", [this] { model_.flipHorizontal(); }, ImageOnly},
        {"Flip vertical", "Flip vertical", "btnFlipV", "\u2195", [this] { model_.flipVertical(); }, ImageOnly},
        {"Mirror", "Flip vertical", "btnMirror", "\u21BB", [this] { model_.mirror(); }, ImageOnly},
        {"Rotate left", "Flip vertical", "btnRotateLeft", "\u21B6", [this] { model_.rotateLeft(); }, ImageOnly},
        {"Rotate right", "Flip vertical", "btnRotateRight", "\u21B7", [this] { model_.rotateRight(); }, ImageOnly},
        {"Add char", "Add new character at the end of charset", "btnAddChar", "+",
         [this] { model_.addCharAtEnd(); }, FontShape},
        {"Del char", "Delete character at the end of charset", "btnDelChar", "\u2212",
         [this] { model_.deleteLastChar([](const std::string& q) { return askQuestion(QString::fromStdString(q)); }); },
         FontShape},
    };
    auto* singleGrid = new QGridLayout;
    singleGrid->setHorizontalSpacing(3);
    singleGrid->setVerticalSpacing(2);
    int index = 0;
    // Each loop pass creates a button, connects it to its operation, and places it in the grid
    // together with its label.
    for (const Single& s : singles) {
        auto* button = toolButton(panel, QString::fromUtf8(s.caption), QString::fromLatin1(s.hint), s.name);
        connectTool(button, s.operation, s.refresh);
        // A character added or deleted changes the range the export window offers.
        if (s.refresh & FontShape) connect(button, &QPushButton::clicked, this, [this] { fontShapeChangedForExport(false); });
        // Two tools per line: index / 2 is the grid row, and the button goes in column (index % 2)
        // * 2 with its label one column to the right. For example, index 3 goes to row 1, columns
        // 2 and 3.
        singleGrid->addWidget(button, index / 2, (index % 2) * 2);
        singleGrid->addWidget(new QLabel(QString::fromLatin1(s.label), panel), index / 2, (index % 2) * 2 + 1);
        ++index;
    }
    layout->addLayout(singleGrid);

    columnsGroup_ = new QGroupBox(QStringLiteral(" Columns "), panel);
    columnsGroup_->setObjectName(QStringLiteral("gbColumns"));
    auto* columns = new QGridLayout(columnsGroup_);
    columns->setContentsMargins(4, 2, 4, 2);
    columns->setSpacing(2);
    auto* allChars = new QRadioButton(QStringLiteral("All chars"), columnsGroup_);
    allChars->setObjectName(QStringLiteral("rbAllChars"));
    // New column edits apply to all characters until One char is chosen.
    allChars->setChecked(true);
    oneChar_ = new QRadioButton(QStringLiteral("One char"), columnsGroup_);
    oneChar_->setObjectName(QStringLiteral("rbOneChar"));
    columns->addWidget(allChars, 0, 0, 1, 2);
    columns->addWidget(oneChar_, 0, 2, 1, 2);
    using zor::ColumnScope;
    // The radio button is read at click time, not when the panel is built. The scope it chooses is
    // used both for the model call and for the notice to the export window.
    const auto columnTool = [this](void (zor::ZorModel::*tool)(ColumnScope)) {
        return [this, tool] {
            const bool one = oneChar_->isChecked();
            edit([this, tool, one] { (model_.*tool)(one ? ColumnScope::OneChar : ColumnScope::AllChars); },
                 FontShape | ListPattern | NewScale);
            fontShapeChangedForExport(one);
        };
    };
    const struct {
        const char* caption;
        const char* hint;
        const char* name;
        void (zor::ZorModel::*tool)(ColumnScope);
    } columnTools[] = {
        {"|\u2190", "Insert one column at left", "btnColInsLeft", &zor::ZorModel::insertColumnLeft},
        {"\u2192|", "Insert one column at right", "btnColInsRight", &zor::ZorModel::insertColumnRight},
        {"\u00D7|", "Delete first column", "btnColDelFirst", &zor::ZorModel::deleteFirstColumn},
        {"|\u00D7", "Delete last column", "btnColDelLast", &zor::ZorModel::deleteLastColumn},
    };
    for (int i = 0; i < 4; ++i) {
        auto* button = toolButton(columnsGroup_, QString::fromUtf8(columnTools[i].caption),
                                  QString::fromLatin1(columnTools[i].hint), columnTools[i].name);
        // The column buttons are widened from the tool size to 40 pixels so their two-symbol
        // captions fit.
        button->setFixedWidth(40);
        connect(button, &QPushButton::clicked, this, columnTool(columnTools[i].tool));
        columns->addWidget(button, 1, i);
    }
    layout->addWidget(columnsGroup_);

    rowsGroup_ = new QGroupBox(QStringLiteral(" Rows "), panel);
    rowsGroup_->setObjectName(QStringLiteral("gbRows"));
    auto* rows = new QHBoxLayout(rowsGroup_);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    const struct {
        const char* caption;
        const char* hint;
        const char* name;
        void (zor::ZorModel::*tool)();
    } rowTools[] = {
        {"\u2191+", "Insert one column at top", "btnRowInsTop", &zor::ZorModel::insertRowTop},
        {"\u2193+", "Insert one column at bottom", "btnRowInsBottom", &zor::ZorModel::insertRowBottom},
        {"\u00D7\u2191", "Delete first row", "btnRowDelFirst", &zor::ZorModel::deleteFirstRow},
        {"\u00D7\u2193", "Delete last row", "btnRowDelLast", &zor::ZorModel::deleteLastRow},
    };
    for (const auto& t : rowTools) {
        auto* button = toolButton(rowsGroup_, QString::fromUtf8(t.caption), QString::fromLatin1(t.hint), t.name);
        button->setFixedWidth(40);
        // The member pointer is copied out of the table so the lambda can capture it by value.
        const auto tool = t.tool;
        connect(button, &QPushButton::clicked, this, [this, tool] {
            // Row tools refresh with FontShape and NewScale but not ListPattern, and always notify
            // the export window with false.
            edit([this, tool] { (model_.*tool)(); }, FontShape | NewScale);
            fontShapeChangedForExport(false);
        });
        rows->addWidget(button);
    }
    layout->addWidget(rowsGroup_);
    return panel;
}

QWidget* ZorWindow::buildUserColours() {
    auto* group = new QGroupBox(QStringLiteral(" User colors "), this);
    group->setObjectName(QStringLiteral("gbUserColors"));
    auto* layout = new QGridLayout(group);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    pixelColour_ = colourList(group, "cbPixelColour", zor::kPixelColours, Qt::white);
    backgroundColour_ = colourList(group, "cbBackgroundColour", zor::kBackgroundColours, Qt::black);
    frameColour_ = colourList(group, "cbFrameColour", zor::kFrameColours, Qt::black);
    // The frame list starts at its own start index. The other two lists keep index 0.
    frameColour_->setCurrentIndex(zor::kStartFrameIndex);
    layout->addWidget(new QLabel(QStringLiteral("pixel"), group), 0, 0);
    layout->addWidget(pixelColour_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("background"), group), 1, 0);
    layout->addWidget(backgroundColour_, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("frame"), group), 2, 0);
    layout->addWidget(frameColour_, 2, 1);
    auto* defaults = new QPushButton(QStringLiteral("set defaults"), group);
    defaults->setObjectName(QStringLiteral("btnSetDefaults"));
    layout->addWidget(defaults, 3, 0, 1, 2);
    // Reads all three lists into colours_. std::max(0, ...) turns the -1 of a list with no current
    // item into the table's first colour.
    const auto chosen = [this] {
        colours_.pixel = zor::kPixelColours[std::max(0, pixelColour_->currentIndex())].colour;
        colours_.background = zor::kBackgroundColours[std::max(0, backgroundColour_->currentIndex())].colour;
        colours_.frame = zor::kFrameColours[std::max(0, frameColour_->currentIndex())].colour;
        applyColours();
    };
    // All three lists share one handler, so any change re-reads every list.
    for (QComboBox* box : {pixelColour_, backgroundColour_, frameColour_})
        connect(box, &QComboBox::currentIndexChanged, this, chosen);
    connect(defaults, &QPushButton::clicked, this, [this] {
        // A default-constructed ZorColours supplies the start colours. Only the pixel, background
        // and frame fields are reset; the other colour fields keep their values.
        const zor::ZorColours start;
        colours_.pixel = start.pixel;
        colours_.background = start.background;
        colours_.frame = start.frame;
        applyColours();
    });
    return group;
}

} // namespace dotwerk
