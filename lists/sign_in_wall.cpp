#include "lists/sign_in_wall.h"

#include "phones/phone_service.h"
#include "runtime/gbk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

namespace xl {

SignInWall::SignInWall(const CheckInStore& store, QWidget* parent) : QWidget(parent, Qt::Window), store_(store)
{
    setObjectName(QStringLiteral("签到墙"));
    setWindowTitle(QStringLiteral("签到墙"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#签到墙 { background: #8c0f16; } QLabel { color: #ffe7b0; }"
                                 "QListWidget { background: transparent; border: 0; color: #fff6e0; }"));
    resize(1280, 720);
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("签到墙"), this);
    title->setAccessibleName(title->text());
    QFont big = font();
    big.setPointSize(44);
    big.setBold(true);
    title->setFont(big);
    left->addWidget(title);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("签到墙人数"));
    QFont counted = font();
    counted.setPointSize(32);
    count_->setFont(counted);
    left->addWidget(count_);
    names_ = new QListWidget(this);
    names_->setObjectName(QStringLiteral("签到墙名单"));
    names_->setAccessibleName(QStringLiteral("签到墙名单"));
    names_->setFocusPolicy(Qt::NoFocus);
    names_->setSelectionMode(QAbstractItemView::NoSelection);
    QFont named = font();
    named.setPointSize(30);
    names_->setFont(named);
    left->addWidget(names_, 1);
    outer->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->addStretch(1);
    code_ = new QLabel(this);
    code_->setObjectName(QStringLiteral("签到墙二维码"));
    code_->setAccessibleName(QStringLiteral("签到墙二维码"));
    code_->setAlignment(Qt::AlignCenter);
    right->addWidget(code_);
    link_ = new QLabel(this);
    link_->setObjectName(QStringLiteral("签到墙网址"));
    link_->setAlignment(Qt::AlignCenter);
    link_->setWordWrap(true);
    QFont linked = font();
    linked.setPointSize(16);
    link_->setFont(linked);
    right->addWidget(link_);
    right->addStretch(1);
    outer->addLayout(right);
    connect(&PhoneCheckIn::Current(), &PhoneCheckIn::runningChanged, this, &SignInWall::Refresh);
    Refresh();
}

void SignInWall::Arrived(qsizetype person)
{
    if (person < 0 || person >= store_.People().size())
        return;
    names_->insertItem(0, FromGbk(MaskShownName(store_.Shown()[person])));
    while (names_->count() > kNamesShown)
        delete names_->takeItem(names_->count() - 1);
    Refresh();
}

void SignInWall::Refresh()
{
    count_->setText(FromGbk(store_.CountText()));
    count_->setAccessibleName(count_->text());
    const PhoneCheckIn& phones = PhoneCheckIn::Current();
    const bool running = phones.Running() && phones.Store().get() == &store_;
    code_->setVisible(running);
    link_->setVisible(running);
    if (running) {
        code_->setPixmap(QPixmap::fromImage(phones.Code(10)));
        link_->setText(QStringLiteral("手机连场地 Wi-Fi，扫码签到\n") + phones.PageAddress());
    } else {
        code_->clear();
        link_->clear();
    }
    link_->setAccessibleName(link_->text());
}

} // namespace xl
