// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/OutputProfile.h"

#include "core/fontgen/Rasteriser.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;
class QsciScintilla;

namespace dotwerk {
struct FontCodeInput;
class PixelFontEditWindow;
class FreeTypeRenderer;
} // namespace dotwerk

namespace dotwerk {

// The controls of the "Tekst" tab and of the output panel that the font generator works with.
// The main window owns them; the controller only uses them.
struct TextTabWidgets {
    QWidget* window = nullptr;              // the main window
    QComboBox* fontCombo = nullptr;         // "FontCombo"
    QComboBox* fontStyle = nullptr;         // "cboxFontStyle"
    QComboBox* fontSize = nullptr;          // "cboxFontSize"
    QComboBox* rangeCombo = nullptr;        // "ComboBox1"
    QComboBox* charset = nullptr;           // "cboxCharset": the character set of the codes
    QPlainTextEdit* memo = nullptr;         // "Memo1"
    QLabel* heightLabel = nullptr;          // "Label1"
    QCheckBox* showBitmap = nullptr;        // "CheckBox2" "Pokazuj Bitmapę"
    QLineEdit* charSizeX = nullptr;         // "edUdfx"
    QLineEdit* charSizeY = nullptr;         // "edUdfy"
    QCheckBox* importTo = nullptr;          // "cbUdefXY"
    QPushButton* zorGo = nullptr;           // "Button3"
    QCheckBox* quickSettings = nullptr;     // "CheckBox3"
    QLineEdit* downSpace = nullptr;         // "Edit2"
    QLineEdit* interspace = nullptr;        // "Edit7"
    QLineEdit* space = nullptr;             // "Edit1"
    QComboBox* widthMode = nullptr;         // "ComboBox3"
    QComboBox* bitsPerPixel = nullptr;      // "cboxBpp": 1, 2, 4, 8
    QLabel* flashCost = nullptr;            // "lbFlash", beside "Generuj"
    QCheckBox* binaryVersion = nullptr;     // "CheckBox1" "utwórz wersję binarną"
    QRadioButton* horizontal = nullptr;     // "RadioButton1"
    QRadioButton* vertical = nullptr;       // "RadioButton2"
    QCheckBox* sdPointer = nullptr;         // "CheckBox4"
    QsciScintilla* sourcePane = nullptr;    // "SynEdit1"
    QsciScintilla* headerPane = nullptr;    // "SynEdit2"
    QsciScintilla* companionPane = nullptr; // "SynEdit3"
    QWidget* companionArea = nullptr;       // shown only after an SD-card run
    QLabel* sourceFontName = nullptr;       // "lbSourceFontName"
    QPushButton* refresh = nullptr;         // "BitBtn2" "odśwież"
    QList<QWidget*> importControls;         // the labels "Char size", "X:", "Y:" and the button "open file"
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
    // The character set of the codes: the drop-down's entries (every set, cp1250 first), the one
    // chosen, by name as --charset takes it. An unknown name chooses cp1250.
    void fillCharsetList();
    const CharacterSet& characterSet() const { return *charset_; }
    void setCharacterSet(const std::string& name);

    void addRange();        // "Dodaj wybrane znaki"
    void rasterise();       // "odśwież", width mode change
    void measureBand();     // range list changed, "Pokazuj Bitmapę" ticked
    void importToClicked(); // "import to:"
    void zorGo();           // "ZOR Go !"
    // The generate sequence from the point where the profile holds the quick settings: stops when
    // nothing was rasterised, else runs the generator into the panes.
    bool generate(); // false when nothing was generated

    PixelFontEditWindow* fontEditWindow() const { return fontEdit_.get(); }
    // The flash the font takes with the current settings, shown beside "Generuj"; every change of
    // the font, size, style, characters, width mode, bits a pixel or packing asks for it again,
    // worked out once the changes have stopped coming (a few milliseconds).
    void updateFlashCost();
    // The band of the last measurement (the "Character height" written by the generator).
    const Band& band() const { return band_; }

    // "ZOR Go !" hands over to the Davud Ezev Azodovudo through this, once it exists.
    struct ZorHandOver {
        std::string unsortedText;
        std::string sortedText;
        int cellWidth = 0;
        int cellHeight = 0;
        int firstCode = 0;
        int lastCode = 0;
        bool extRange = false;
    };
    void setZorOpener(std::function<void(const ZorHandOver&)> opener) { openZor_ = std::move(opener); }
    // Told of every generation's input, for the display preview.
    void setGeneratedHandler(std::function<void(const FontCodeInput&)> handler) {
        generated_ = std::move(handler);
    }

  private:
    struct FontInputs;
    FontInputs readFontInputs() const; // throws DotwerkError for a size that is no whole number
    std::string memoText() const;      // Windows-1250, line breaks as CR LF
    std::u32string memoCharacters() const;
    // The codes of the text in the character set; throws DotwerkError naming characters it lacks.
    CodeList memoCodes(const std::u32string& text) const;
    RasterOptions rasterOptions() const;
    int bitsPerPixel() const;
    bool measureBandOrThrow(); // false when the text is blank
    bool runGenerator(); // false when there was nothing to generate

    TextTabWidgets w_;
    OutputProfile& profile_;
    std::unique_ptr<PixelFontEditWindow> fontEdit_;
    std::unique_ptr<FreeTypeRenderer> renderer_;
    Band band_;
    bool rasterising_ = false;
    int stripBits_ = 1; // bits a pixel of the glyphs in the strip
    const CharacterSet* charset_ = &cp1250Set();
    QTimer* flashTimer_ = nullptr;
    std::function<void(const ZorHandOver&)> openZor_;
    std::function<void(const FontCodeInput&)> generated_;
};

// Shows on the font box whether its text names an installed family. One that is not shows red,
// with a tooltip that says so and names the nearest installed families; generating still works and
// draws the family the font configuration puts in its place. An empty box shows as usual.
void showFontInstalled(QComboBox* fontCombo);

} // namespace dotwerk
