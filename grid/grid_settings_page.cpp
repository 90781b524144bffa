#include "grid/grid_settings_page.h"
namespace xl {
GridSettingsPage::GridSettingsPage(QWidget* parent) : QWidget(parent) {}
void GridSettingsPage::FillPrizeBox(bool) {}
}
