#include "ui/fontgen/TextTabController.h"

namespace dotwerk {

TextTabController::TextTabController(const TextTabWidgets& widgets, OutputProfile& activeProfile, QObject* parent)
    : QObject(parent), w_(widgets), profile_(activeProfile) {}

TextTabController::~TextTabController() = default;

void TextTabController::fillRangeList() {}
void TextTabController::readNationalCharacters() {}
void TextTabController::addRange() {}
void TextTabController::rasterise() {}
void TextTabController::measureBand() {}
void TextTabController::importToClicked() {}
void TextTabController::zorGo() {}
void TextTabController::generate() {}

} // namespace dotwerk
