#pragma once
// The page "关于": the help text `编辑框3` and the decorative panel `透明标签21`.
#include <QWidget>

class QLabel;
class QTextEdit;

namespace xl {

class HelpPage : public QWidget {
    Q_OBJECT
public:
    // Positions of the two controls, relative to the tab control that hosts the page.
    static constexpr QRect kHelpBoxRect{245, 28, 480, 280};
    static constexpr QRect kArtPanelRect{14, 36, 271, 240};

    explicit HelpPage(QWidget* parent = nullptr);
    QTextEdit* helpBox() const { return helpBox_; }
    QLabel* artPanel() const { return artPanel_; }
    // The twelve-point help text.
    static QString HelpText();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Place();
    QTextEdit* helpBox_ = nullptr;
    QLabel* artPanel_ = nullptr;
};

} // namespace xl
