#pragma once
#include <QWidget>

namespace xl {

// The page "号码奖设置": numbering, list entry, random names and ID numbers.
class ListToolsPage : public QWidget {
    Q_OBJECT
public:
    explicit ListToolsPage(QWidget* parent = nullptr);
};

} // namespace xl
