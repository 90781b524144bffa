/*
 * Shows whether the evening is sealed and lets the user seal it, seal it anew or lift the seal.
 * ShowState is the centre: it asks CheckSeal and sets the state line, the buttons, and the code
 * with its QR picture through ShowSeal. Seal and Lift hand the typed reason to MakeSeal and
 * EndSeal and call ShowState when the write worked. When it did not, they write the reason for the
 * failure into the state line and leave the rest of the window alone.
 */
#include "app/seal_window.h"

#include "data/evening_seal.h"
#include "kit/design_stage.h"
#include "kit/fonts.h"
#ifdef XL_SEAL_QR
#include "phones/qr_code.h"
#endif

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace xl {

namespace {

// Plain text and wrapping for the labels made through here, so long sentences and the text of a
// reason or an error show as written.
QLabel* Named(QLabel* label, const char* name)
{
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

SealWindow::SealWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SealWindow"));
    setWindowTitle(QStringLiteral("封存"));
    // As large as the main window on its screen.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // Kept as a member because ShowSeal needs it later for the size of the QR picture.
    factor_ = screen ? DesignStage::FactorFor(QSizeF(screen->availableGeometry().size())) : 1.0;
    const auto px = [this](int design) { return std::max(design, int(design * factor_)); };
    setFont(UiFont(px(13)));
    auto* what = Named(new QLabel(this), "标签_封存说明");
    what->setText(
        QStringLiteral("封存在活动之前固定今晚的一切：姓名、号码和固定奖品名单，人员名单（含部门和权重），抽奖计划，"
                       "三种抽奖的奖品名单和设置，“排除已中奖”等抽奖规则，以及一个只存在本机的晚会密钥。"
                       "请把封存码或二维码发到公司群里。封存后抽奖窗口只用封存的数据，每一轮还要先输入现场随机数；"
                       "之后再改动任何一项，都须重新封存并写明原因，新的封存会写明它替换了哪一个。"));
    what->setAccessibleName(what->text());
    state_ = Named(new QLabel(this), "标签_封存状态");
    code_ = Named(new QLabel(this), "标签_封存码");
    code_->setFont(UiFont(px(30), QFont::Bold));
    code_->setAlignment(Qt::AlignCenter);
    // Selectable, so that the code can be copied into a message instead of retyped.
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    qr_ = Named(new QLabel(this), "标签_封存二维码");
    qr_->setAlignment(Qt::AlignCenter);
    reason_ = new QLineEdit(this);
    reason_->setObjectName(QStringLiteral("编辑框_封存原因"));
    reason_->setAccessibleName(QStringLiteral("重新封存或解除封存的原因"));
    reason_->setMaxLength(200);
    seal_ = new QPushButton(this);
    seal_->setObjectName(QStringLiteral("按钮_封存"));
    lift_ = new QPushButton(QStringLiteral("解除封存"), this);
    lift_->setObjectName(QStringLiteral("按钮_解除封存"));
    lift_->setAccessibleName(lift_->text());
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("按钮_关闭"));
    close->setAccessibleName(close->text());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(seal_);
    buttons->addWidget(lift_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(what);
    column->addWidget(state_);
    column->addWidget(code_);
    // The QR label takes the spare height; the other rows keep their own.
    column->addWidget(qr_, 1);
    column->addWidget(Named(new QLabel(QStringLiteral("原因（重新封存或解除封存时必填）："), this), "标签_封存原因"));
    column->addWidget(reason_);
    column->addLayout(buttons);
    connect(seal_, &QPushButton::clicked, this, [this] { Seal(); });
    connect(lift_, &QPushButton::clicked, this, [this] { Lift(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(px(600), px(680));
    // Comes last, as it writes to nearly all the widgets made above.
    ShowState();
}

void SealWindow::ShowState()
{
    const SealState state = CheckSeal();
    QString text;
    // Three outcomes: no seal, a seal that still matches, and the rest, where the state's own
    // sentence tells what is wrong. The second reads state.seal without a test, so CheckSeal must
    // supply a seal whenever it reports Fine.
    if (state.is == SealState::Is::None)
        text = QStringLiteral("现在没有封存：抽奖和平时一样。");
    else if (state.is == SealState::Is::Fine)
        text = QStringLiteral("已封存：%1（%2），名单、计划和设置与封存时相同。")
                   .arg(state.seal->Code(), state.seal->sealed.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    else
        text = state.Sentence() + QStringLiteral("请写明原因后重新封存。");
    state_->setText(text);
    state_->setAccessibleName(text);
    // A seal that cannot be read still counts as one in force, so the button offers to seal anew.
    // Lifting needs a seal that was read, and stays disabled in that case.
    const bool inForce = state.seal.has_value() || state.is == SealState::Is::Unreadable;
    seal_->setText(inForce ? QStringLiteral("重新封存") : QStringLiteral("封存"));
    seal_->setAccessibleName(seal_->text());
    lift_->setEnabled(state.seal.has_value());
    // The code is shown whenever a seal was read, also when the data no longer match it.
    if (state.seal)
        ShowSeal(*state.seal);
    else {
        code_->clear();
        qr_->clear();
    }
}

void SealWindow::ShowSeal(const EveningSeal& seal)
{
    code_->setText(seal.Code());
    code_->setAccessibleName(QStringLiteral("封存码 ") + seal.Code());
#ifdef XL_SEAL_QR
    // The size asked for is 5 at a factor of 1.0 and 7 at 1.5 (7.5 cut to an int), and does not go
    // below 4.
    const QImage qr = QrCodeImage(seal.QrText(), std::max(4, int(5 * factor_)));
    qr_->setPixmap(QPixmap::fromImage(qr));
    qr_->setAccessibleName(QStringLiteral("封存码的二维码：") + seal.QrText());
#else
    // Built without the QR code, the same label carries the text that the picture would have held.
    qr_->setText(seal.QrText());
    qr_->setAccessibleName(qr_->text());
#endif
}

bool SealWindow::Seal()
{
    EveningSeal made;
    // The reason is passed on even when empty, since a first seal needs none; MakeSeal decides and
    // answers with a failure if one was due.
    const WriteResult written = MakeSeal(reason_->text(), &made);
    if (!written) {
        // ShowState is not called here: it would overwrite this message at once. The typed reason
        // stays in its box for another try.
        const QString told = QStringLiteral("没有封存：") + written.reason;
        state_->setText(told);
        state_->setAccessibleName(told);
        return false;
    }
    reason_->clear();
    ShowState();
    return true;
}

bool SealWindow::Lift()
{
    // Lifting needs a reason in any case, so it is tested before EndSeal is called; a box of
    // nothing but spaces counts as empty.
    if (reason_->text().trimmed().isEmpty()) {
        state_->setText(QStringLiteral("解除封存须写明原因。"));
        state_->setAccessibleName(state_->text());
        return false;
    }
    const WriteResult written = EndSeal(reason_->text());
    if (!written) {
        state_->setText(QStringLiteral("没有解除封存：") + written.reason);
        state_->setAccessibleName(state_->text());
        return false;
    }
    // Emptied after success, so that an old reason is not sent along with the next seal.
    reason_->clear();
    ShowState();
    return true;
}

} // namespace xl
