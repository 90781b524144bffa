/*
 * Constructs the page as a bare widget under the given parent.
 */
#include "roster/list_tools_page.h"
namespace xl {
ListToolsPage::ListToolsPage(QWidget* parent) : QWidget(parent) {}
}
