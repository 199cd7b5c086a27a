#pragma once

#include <QWidget>

namespace dotwerk {

// The content of the "Grafika" tab: created when the tab is shown, destroyed when another is.
class GraphicsFrame : public QWidget {
    Q_OBJECT
public:
    explicit GraphicsFrame(QWidget* parent = nullptr);
    ~GraphicsFrame() override;

    // Reads the stored values and builds the picture; run once right after creation.
    void initialise();
    // Stored by the main window at close as "frGRpnl2" and "frGRpnl3".
    int rightPanelWidth() const;
    int picturePanelHeight() const;
};

} // namespace dotwerk
