#include "ui/mono/GraphicsFrame.h"

namespace dotwerk {

GraphicsFrame::GraphicsFrame(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("frameGrafika")); }
GraphicsFrame::~GraphicsFrame() = default;
void GraphicsFrame::initialise() {}
int GraphicsFrame::rightPanelWidth() const { return 0; }
int GraphicsFrame::picturePanelHeight() const { return 0; }

} // namespace dotwerk
