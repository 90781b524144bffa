#pragma once
// The page "关于": the help text `编辑框3` and the decorative panel `透明标签21`,
// and under the panel the data folder in use with a button that opens it.
#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

namespace xl {

class HelpPage : public QWidget {
    Q_OBJECT
public:
    // Positions of the two controls, relative to the tab control that hosts the page.
    // In design units: on a larger screen they grow with the window.
    static constexpr QRect kHelpBoxRect{245, 28, 480, 280};
    static constexpr QRect kArtPanelRect{14, 36, 271, 240};
    // The data folder block, left of the help box and below the panel's art.
    static constexpr QRect kDataFolderLabelRect{6, 262, 236, 18};
    static constexpr QRect kOpenDataFolderRect{48, 283, 152, 23};
    // The panel's art keeps above this line (design units), clear of the
    // data folder block.
    static constexpr int kArtBottom = 256;

    explicit HelpPage(QWidget* parent = nullptr);
    QTextEdit* helpBox() const { return helpBox_; }
    QLabel* artPanel() const { return artPanel_; }
    QLabel* dataFolderLabel() const { return dataFolderLabel_; }
    QPushButton* openDataFolderButton() const { return openDataFolderButton_; }
    // The help text: the evening step by step, then the points of use.
    static QString HelpText();
    // The window's scale the page is laid out for.
    double factor() const { return factor_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Place();
    void AddDataFolderBlock();
    QTextEdit* helpBox_ = nullptr;
    QLabel* artPanel_ = nullptr;
    QLabel* dataFolderLabel_ = nullptr;
    QPushButton* openDataFolderButton_ = nullptr;
    double factor_ = 0; // the scale the controls were last placed for
};

} // namespace xl
