#include "wheel/wheel_settings_page.h"
namespace xl {
WheelSettingsPage::WheelSettingsPage(QWidget* parent) : QWidget(parent) {}
QComboBox* WheelSettingsPage::levelBox(int) const { return nullptr; }
QPlainTextEdit* WheelSettingsPage::listingBuffer() const { return nullptr; }
}
