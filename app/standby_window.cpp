/*
 * Runs the two roles a laptop can have in a standby pair: host_ is set while this one is the main
 * laptop, follower_ while it is the standby. StartMain and PairStandby refuse to begin while the
 * other role is held, and Show reads the two pointers to decide which controls work. ResumeKept
 * picks the role up again from the pairing file it finds. The changed signals of both objects and
 * a timer lead to Show, which also emits statusChanged. TakeOver ends the standby's part by hiding
 * this window and opening the draw.
 */
#include "app/standby_window.h"

#include "kit/fonts.h"
#include "phones/phone_addresses.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "standby/standby_follower.h"
#include "standby/standby_host.h"
#include "standby/takeover.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace xl {

namespace {

template <typename W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

// Made without a parent: the layout the button is put in gives it one.
QPushButton* Button(const char* text, const char* name)
{
    auto* button = Named(new QPushButton(QString::fromUtf8(text)), name);
    button->setAccessibleName(button->text());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

StandbyWindow::StandbyWindow(std::function<void()> openDraw, QWidget* parent)
    : QDialog(parent), openDraw_(std::move(openDraw))
{
    setObjectName(QStringLiteral("备用电脑"));
    setWindowTitle(QStringLiteral("备用电脑"));
    setFont(UiFont(12));
    auto* layout = new QVBoxLayout(this);
    // Grows with the lines it shows, never cuts one.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    auto* intro = new QLabel(
        QStringLiteral("两台笔记本接在同一个网络上：主电脑抽奖，备用电脑随时跟上它的中奖名单、抽奖记录和签到。"
                       "主电脑死机、断电或断网时，在备用电脑上点“接管”，从同一轮接着抽，已中奖的人不会再中。"));
    intro->setWordWrap(true);
    intro->setMinimumWidth(600);
    layout->addWidget(intro);

    auto* mainBox = Named(new QGroupBox(QStringLiteral("本机是主电脑")), "分组_主电脑");
    auto* mainForm = new QFormLayout(mainBox);
    address_ = Named(new QComboBox, "组合框_备用地址");
    // The text shows the address with its interface, while the item's data holds the bare address,
    // which is what StartMain reads. The loopback entry added below keeps the list from being
    // empty on a laptop without a network.
    for (const PhoneAddress& a : PhoneAddresses())
        address_->addItem(a.address.toString() + QStringLiteral("（") + a.interfaceName + QStringLiteral("）"),
                          a.address.toString());
    address_->addItem(QStringLiteral("本机（127.0.0.1，只供试用）"), QStringLiteral("127.0.0.1"));
    port_ = Named(new QSpinBox, "编辑框_备用端口");
    port_->setRange(1024, 65535);
    // Both port boxes start from the same constant, so the two laptops agree unless someone
    // changes one of them.
    port_->setValue(kStandbyPort);
    mainButton_ = Button("开启备用电脑", "按钮_开启备用电脑");
    code_ = Named(new QLabel, "标签_配对码");
    code_->setFont(UiFont(20, QFont::Bold));
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mainStatus_ = Named(new QLabel, "标签_主电脑状态");
    mainStatus_->setWordWrap(true);
    mainForm->addRow(QStringLiteral("本机地址："), address_);
    mainForm->addRow(QStringLiteral("端口："), port_);
    mainForm->addRow(mainButton_);
    mainForm->addRow(code_);
    mainForm->addRow(mainStatus_);
    layout->addWidget(mainBox);

    auto* standbyBox = Named(new QGroupBox(QStringLiteral("本机是备用电脑")), "分组_备用电脑");
    auto* standbyForm = new QFormLayout(standbyBox);
    mainAddress_ = Named(new QLineEdit, "编辑框_主电脑地址");
    mainAddress_->setPlaceholderText(QStringLiteral("主电脑上显示的地址，例如 192.168.1.20"));
    mainPort_ = Named(new QSpinBox, "编辑框_主电脑端口");
    mainPort_->setRange(1, 65535);
    mainPort_->setValue(kStandbyPort);
    typed_ = Named(new QLineEdit, "编辑框_配对码");
    typed_->setPlaceholderText(QStringLiteral("主电脑上显示的配对码"));
    pairButton_ = Button("配对", "按钮_配对");
    takeOverButton_ = Button("接管", "按钮_接管");
    takeOverButton_->setFont(UiFont(16, QFont::Bold));
    stopButton_ = Button("结束备用", "按钮_结束备用");
    standbyStatus_ = Named(new QLabel, "标签_备用状态");
    standbyStatus_->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pairButton_);
    buttons->addWidget(takeOverButton_);
    buttons->addWidget(stopButton_);
    standbyForm->addRow(QStringLiteral("主电脑地址："), mainAddress_);
    standbyForm->addRow(QStringLiteral("端口："), mainPort_);
    standbyForm->addRow(QStringLiteral("配对码："), typed_);
    standbyForm->addRow(buttons);
    standbyForm->addRow(standbyStatus_);
    layout->addWidget(standbyBox);

    // One button for both directions: it stops the main role when host_ is set and starts it
    // otherwise.
    connect(mainButton_, &QPushButton::clicked, this, [this] { host_ ? StopMain() : StartMain(); });
    connect(pairButton_, &QPushButton::clicked, this, &StandbyWindow::PairStandby);
    connect(typed_, &QLineEdit::returnPressed, this, &StandbyWindow::PairStandby);
    connect(takeOverButton_, &QPushButton::clicked, this, &StandbyWindow::TakeOver);
    connect(stopButton_, &QPushButton::clicked, this, &StandbyWindow::StopStandby);
    // The silence grows by the second without a signal.
    auto* tick = new QTimer(this);
    // The timer is a child of the window and ends with it. It keeps running while the window is
    // hidden, so statusChanged goes on being sent.
    connect(tick, &QTimer::timeout, this, &StandbyWindow::Show);
    tick->start(1000);
    Show();
}

// Defined here, where StandbyHost and StandbyFollower are complete types, as unique_ptr needs that
// to delete them.
StandbyWindow::~StandbyWindow() = default;

// Takes up the role that a pairing file records. The main laptop's file is looked at first, so if
// both files exist this laptop is the main one.
void StandbyWindow::ResumeKept()
{
    if (QFile::exists(MainPairingPath())) {
        host_ = std::make_unique<StandbyHost>(CurrentFollowedFolders(), MainPairingPath());
        connect(host_.get(), &StandbyHost::changed, this, &StandbyWindow::Show);
        // With a kept address the host listens where it did before, which is where a paired
        // standby will look for it. Without one the host exists but does not listen, and the
        // window still shows the main role.
        if (!host_->pairedAddress().isEmpty())
            host_->Listen(QHostAddress(host_->pairedAddress()), host_->pairedPort());
    } else if (QFile::exists(StandbyPairingPath())) {
        follower_ = std::make_unique<StandbyFollower>(CurrentFollowedFolders(), StandbyPairingPath());
        connect(follower_.get(), &StandbyFollower::changed, this, &StandbyWindow::Show);
        // A follower that cannot resume is dropped, which leaves the laptop without a role and the
        // controls free for a new pairing.
        if (!follower_->Resume())
            follower_.reset();
    }
    Show();
}

// One line for whichever role is held, empty when there is none.
QString StandbyWindow::StatusLine() const
{
    if (host_)
        return host_->StatusText();
    if (follower_)
        return follower_->StatusText();
    return {};
}

void StandbyWindow::StartMain()
{
    if (follower_)
        return;
    host_ = std::make_unique<StandbyHost>(CurrentFollowedFolders(), MainPairingPath());
    // Connected before Listen, so that a change reported while it starts is shown too.
    connect(host_.get(), &StandbyHost::changed, this, &StandbyWindow::Show);
    QString problem;
    // If listening fails, host_ is dropped before the message appears; the laptop then holds no
    // role and the address and port can be changed.
    if (!host_->Listen(QHostAddress(address_->currentData().toString()), quint16(port_->value()), &problem)) {
        host_.reset();
        ShowMessage(ToGbk(QStringLiteral("无法在这个地址和端口上等待备用电脑：") + problem
                          + QStringLiteral("\r\n请换一个端口再试。")),
                    0, G("备用电脑"));
    }
    Show();
}

void StandbyWindow::StopMain()
{
    // An answer of 0 goes ahead; any other leaves the pairing as it is. The method needs host_ to
    // be set, which the button's handler has tested before it calls.
    if (ShowMessage(G("关闭备用电脑并解除配对？\r\n之后备用电脑不再跟随本机，需要时重新配对。"), 1, G("备用电脑")) != 0)
        return;
    host_->Unpair();
    host_.reset();
    Show();
}

void StandbyWindow::PairStandby()
{
    if (host_)
        return;
    // Replaces a follower that may still be there: the button stays usable after a refusal, and a
    // new attempt starts with a fresh object.
    follower_ = std::make_unique<StandbyFollower>(CurrentFollowedFolders(), StandbyPairingPath());
    connect(follower_.get(), &StandbyFollower::changed, this, &StandbyWindow::Show);
    if (!follower_->Pair(mainAddress_->text().trimmed(), quint16(mainPort_->value()), typed_->text())) {
        // The message reads the follower's own account of the problem, so the follower can be
        // dropped only afterwards.
        ShowMessage(ToGbk(follower_->problem()), 0, G("备用电脑"));
        follower_.reset();
    }
    Show();
}

void StandbyWindow::StopStandby()
{
    if (!follower_)
        return;
    if (ShowMessage(G("结束备用？\r\n本机不再跟随主电脑，也不能再接管。"), 1, G("备用电脑")) != 0)
        return;
    follower_->Stop();
    follower_.reset();
    // Without this ResumeKept would find the file next time and make the laptop a standby again.
    QFile::remove(StandbyPairingPath());
    Show();
}

void StandbyWindow::TakeOver()
{
    // The button is drawn from the last Show, and the state may have changed since, so the
    // condition is tested again here.
    if (!follower_ || !follower_->CanTakeOver())
        return;
    if (ShowMessage(G("确定接管吗？\r\n请先确认主电脑已经停止抽奖（死机、断电或断网）。接管之后由本机抽奖，"
                      "主电脑恢复后也不会再抽。"),
                    1, G("接管"))
        != 0)
        return;
    // The question above can stand open for a while, so the answer in report.taken decides, not
    // the test made before it.
    const TakeoverReport report = TakeOverEvening(*follower_);
    if (!report.taken)
        return; // the main laptop answered again meanwhile
    // Files that could not be written are reported, but the takeover stands and the draw still
    // opens.
    if (!report.problems.isEmpty())
        ShowMessage(ToGbk(QStringLiteral("接管时有文件没能写入：\r\n") + report.problems.join(QStringLiteral("\r\n"))),
                    0, G("接管"));
    Show();
    hide();
    // The draw opens once this handler has returned: it is modal.
    QTimer::singleShot(0, this, [this] {
        // The function may be empty, and calling an empty std::function throws. As the timer is
        // bound to this window, nothing runs if the window is destroyed first.
        if (openDraw_)
            openDraw_();
    });
}

// Sets each control from host_ and follower_ alone, so it can be called at any time after a change
// and must be called whenever one of the two is set or dropped.
void StandbyWindow::Show()
{
    mainButton_->setText(host_ ? QStringLiteral("关闭备用电脑（解除配对）") : QStringLiteral("开启备用电脑"));
    mainButton_->setAccessibleName(mainButton_->text());
    mainButton_->setEnabled(!follower_);
    address_->setEnabled(!host_);
    port_->setEnabled(!host_);
    // The code is shown while the host waits for a standby and disappears once one is paired.
    code_->setText(host_ && !host_->paired() ? QStringLiteral("配对码：") + ShownPairingCode(host_->code())
                                             : QString());
    code_->setAccessibleName(code_->text());
    mainStatus_->setText(host_ ? host_->StatusText() : QString());
    const bool following = follower_ != nullptr;
    // Pairing is open to a laptop with no role, and to a standby whose main laptop refused it.
    pairButton_->setEnabled(!host_ && (!following || follower_->state() == StandbyFollower::State::Refused));
    takeOverButton_->setEnabled(following && follower_->CanTakeOver());
    stopButton_->setEnabled(following);
    // The address, port and code are locked while a role is held, so what they show stays what the
    // pairing was tried with.
    mainAddress_->setEnabled(!host_ && !following);
    mainPort_->setEnabled(!host_ && !following);
    typed_->setEnabled(!host_ && !following);
    standbyStatus_->setText(following ? follower_->StatusText() : QString());
    // Sent on each call, thus at least about once a second from the timer, so that a listener can
    // read StatusLine again.
    emit statusChanged();
}

} // namespace xl
