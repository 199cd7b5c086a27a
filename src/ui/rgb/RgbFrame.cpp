#include "ui/rgb/RgbFrame.h"

namespace dotwerk {

RgbFrame::RgbFrame(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("framekonwersjaRGB")); }
RgbFrame::~RgbFrame() = default;
void RgbFrame::initialise() {}
int RgbFrame::rightPanelWidth() const { return 0; }
int RgbFrame::previewPanelHeight() const { return 0; }

} // namespace dotwerk
