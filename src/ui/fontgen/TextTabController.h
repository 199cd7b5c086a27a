#pragma once

#include "core/fontgen/OutputProfile.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class QsciScintilla;

namespace dotwerk {

// The controls of the "Tekst" tab and of the output panel that the font generator works with.
// The main window owns them; the controller only uses them.
struct TextTabWidgets {
    QWidget* window = nullptr;            // the main window
    QComboBox* fontCombo = nullptr;       // "FontCombo"
    QComboBox* fontStyle = nullptr;       // "cboxFontStyle"
    QComboBox* fontSize = nullptr;        // "cboxFontSize"
    QComboBox* rangeCombo = nullptr;      // "ComboBox1"
    QPlainTextEdit* memo = nullptr;       // "Memo1"
    QLabel* heightLabel = nullptr;        // "Label1"
    QCheckBox* showBitmap = nullptr;      // "CheckBox2" "Pokazuj Bitmapę"
    QLineEdit* charSizeX = nullptr;       // "edUdfx"
    QLineEdit* charSizeY = nullptr;       // "edUdfy"
    QCheckBox* importTo = nullptr;        // "cbUdefXY"
    QPushButton* zorGo = nullptr;         // "Button3"
    QCheckBox* quickSettings = nullptr;   // "CheckBox3"
    QLineEdit* downSpace = nullptr;       // "Edit2"
    QLineEdit* interspace = nullptr;      // "Edit7"
    QLineEdit* space = nullptr;           // "Edit1"
    QComboBox* widthMode = nullptr;       // "ComboBox3"
    QCheckBox* binaryVersion = nullptr;   // "CheckBox1" "utwórz wersję binarną"
    QRadioButton* horizontal = nullptr;   // "RadioButton1"
    QRadioButton* vertical = nullptr;     // "RadioButton2"
    QCheckBox* sdPointer = nullptr;       // "CheckBox4"
    QsciScintilla* sourcePane = nullptr;  // "SynEdit1"
    QsciScintilla* headerPane = nullptr;  // "SynEdit2"
    QsciScintilla* companionPane = nullptr; // "SynEdit3"
    QWidget* companionArea = nullptr;     // shown only after an SD-card run
    QLabel* sourceFontName = nullptr;     // "lbSourceFontName"
};

// The font generator behind the "Tekst" tab: character ranges, rasterising and the C texts.
class TextTabController : public QObject {
    Q_OBJECT
public:
    TextTabController(const TextTabWidgets& widgets, OutputProfile& activeProfile, QObject* parent = nullptr);
    ~TextTabController() override;

    // Creation of the main window: fills the range list (run before the stored values are read) and
    // reads the national characters file when the settings say so (the last creation step).
    void fillRangeList();
    void readNationalCharacters();

    void addRange();           // "Dodaj wybrane znaki"
    void rasterise();          // "odśwież", width mode change
    void measureBand();        // range list changed, "Pokazuj Bitmapę" ticked
    void importToClicked();    // "import to:"
    void zorGo();              // "ZOR Go !"
    // The generate sequence from the point where the profile holds the quick settings: stops when
    // nothing was rasterised, else runs the generator into the panes.
    void generate();

private:
    TextTabWidgets w_;
    OutputProfile& profile_;
};

} // namespace dotwerk
