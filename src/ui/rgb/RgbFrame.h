#pragma once

#include <QWidget>

namespace dotwerk {

// The content of the "Konwersja RGB" tab: created when the tab is shown, destroyed when another is.
class RgbFrame : public QWidget {
    Q_OBJECT
public:
    explicit RgbFrame(QWidget* parent = nullptr);
    ~RgbFrame() override;

    // Reads the stored values; run once right after creation.
    void initialise();
    // Stored by the main window at close as "frkRGBpnl2" and "frkRGBpnl1".
    int rightPanelWidth() const;
    int previewPanelHeight() const;
};

} // namespace dotwerk
