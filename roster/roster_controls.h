#pragma once
// The controls of the number and name draw window, made and placed in
// design units.
#include "kit/design_stage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

#include <QFont>
#include <QRect>
#include <QString>

namespace xl {

// How a draw button sets its text: on one line when it fits, else on two
// balanced lines ("号码\n抽奖"), in the button's font or smaller, inside a
// margin that grows with the button.
struct ButtonText {
    QString text;
    QFont font;
    QRect inner; // the room inside the margin
};
ButtonText FitButtonText(const QString& text, const QFont& font, QSize button);

// The rolling number or name: set in its font, at least 8 % of the stage's
// height, and smaller only when a long entry would not fit its width.
QFont FitLineFont(const QString& text, const QFont& font, int width);
// The rolling entry's font is at least this share of the stage's height,
// a result's (the result line) at least kResultShare.
inline constexpr double kRollingShare = 0.08;
inline constexpr double kResultShare = 0.04;

struct RosterControls {
    QLabel* banner = nullptr;
    QWidget* pictureBox = nullptr;
    QLabel* caption = nullptr;
    QLabel* rollLabel = nullptr;
    QPlainTextEdit* column = nullptr;
    QLabel* noPictureLabel = nullptr;
    QCheckBox* noPictureBox = nullptr;
    QLabel* fixedLabel = nullptr;
    QCheckBox* fixedBox = nullptr;
    QComboBox* combo = nullptr;
    QLabel* countLabel = nullptr;
    QLineEdit* countBox = nullptr;
    QPushButton* numberButton = nullptr;
    QPushButton* nameButton = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* redrawButton = nullptr;
    QCheckBox* excludeBox = nullptr;
};

// The designed controls, bottom first (later ones lie above earlier ones);
// "弃奖重抽" follows "停止" in the row. All but the exclude box.
RosterControls MakeRosterControls(QWidget* window, DesignStage& stage);
// "排除已中奖": a third row under the two designed check boxes.
QCheckBox* MakeExcludeBox(QWidget* window, DesignStage& stage);
// The caption of "排除已中奖": with `excluded` >= 0, how many it leaves
// out. The box is as wide as its caption.
void ShowExcludeCount(QCheckBox* box, DesignStage& stage, qsizetype excluded);
// The check boxes' squares (and the captioned box's text) at the stage's
// present scale.
void ScaleCheckBoxes(const RosterControls& controls, const DesignStage& stage);
// Moves the central column and the controls along it to the middle of the
// window's present width.
void PlaceRosterControls(const RosterControls& controls, DesignStage& stage);

} // namespace xl
