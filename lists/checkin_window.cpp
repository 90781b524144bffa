/*
 * Runs the sign-in dialog and resumes the phones' sign-in service from the saved settings. Typed
 * or scanned text goes through Submit to the store, a tick in the list through the model's setData
 * and SetPresent, and a phone's sign-in arrives as a signal of the service; these paths end in
 * Show, which updates the answer, the person's row, the wall and the count. The window works on a
 * store it holds by reference and may share with the phone service. The phone controls exist only
 * after OfferPhones has built them, so the methods that use them check for that first.
 */
#include "lists/checkin_window.h"

#include "lists/sign_in_wall.h"

#include "data/paths.h"
#include "data/program_settings.h"
#include "phones/phone_service.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace xl {

// The people as the list shows them: the shown name with the staff number
// and group, ticked when present.
class CheckInWindow::Model final : public QAbstractListModel {
public:
    // Keeps no rows of its own: a row number is the person's place in the store, and is passed to
    // the store as such. The people must therefore keep their order and number while the model is
    // in use.
    Model(CheckInStore& store, CheckInWindow* window) : store_(store), window_(window) {}
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(store_.People().size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const qsizetype row = index.row();
        // The search box filters on this text as well, so whatever is left out here cannot be
        // found there.
        if (role == Qt::DisplayRole) {
            const Person& person = store_.People()[row];
            QString text = FromGbk(store_.Shown()[row]);
            if (!person.staffNumber.isEmpty())
                text += QStringLiteral("  ") + FromGbk(person.staffNumber);
            // A shown name that ends in "）" is taken to carry the group already, as in "张伟（销售部）",
            // and does not get it a second time.
            if (!person.group.isEmpty() && !store_.Shown()[row].endsWith(G("）")))
                text += QStringLiteral("  ") + FromGbk(person.group);
            return text;
        }
        if (role == Qt::CheckStateRole)
            return store_.IsPresent(row) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
    }
    // Emits nothing itself: SetPresent leads to Show, which calls Changed for the row, so the tick
    // is drawn again from the store's state and not from the value passed in.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::CheckStateRole)
            return false;
        window_->SetPresent(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    // `row` is the place in the store, not in the filtered list; the filter model translates it.
    // Sign-ins that do not come from a tick, such as a scan, reach the list this way.
    void Changed(qsizetype row)
    {
        const QModelIndex at = index(int(row));
        emit dataChanged(at, at, {Qt::CheckStateRole});
    }

private:
    CheckInStore& store_;
    CheckInWindow* window_;
};

namespace {

// For widgets whose name stays the same. Labels whose text changes set the two names apart, so
// that a screen reader gets the present text while the object name stays fixed.
template <typename W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromUtf8(name));
    widget->setAccessibleName(QString::fromUtf8(name));
    return widget;
}

QFont Sized(QFont font, int points)
{
    font.setPointSize(points);
    return font;
}

} // namespace

// `store` must outlive the window, since the window and its model both keep a reference to it. The
// phone panel is not built here; OfferPhones adds it to outer_ beside this column.
CheckInWindow::CheckInWindow(CheckInStore& store, QWidget* parent)
    : QDialog(parent), store_(store), model_(std::make_unique<Model>(store, this))
{
    setObjectName(QStringLiteral("签到窗口"));
    setWindowTitle(QStringLiteral("签到"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(960, 640);
    outer_ = new QHBoxLayout(this);
    auto* layout = new QVBoxLayout;
    outer_->addLayout(layout, 1);

    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("签到人数"));
    count_->setFont(Sized(font(), 20));
    count_->setAlignment(Qt::AlignRight);
    layout->addWidget(count_);

    input_ = Named(new QLineEdit(this), "签到输入框");
    input_->setFont(Sized(font(), 28));
    input_->setPlaceholderText(QStringLiteral("输入或扫描工号、姓名，按回车"));
    layout->addWidget(input_);

    answer_ = new QLabel(this);
    answer_->setObjectName(QStringLiteral("签到结果"));
    answer_->setFont(Sized(font(), 32));
    answer_->setAlignment(Qt::AlignCenter);
    answer_->setWordWrap(true);
    answer_->setMinimumHeight(120);
    layout->addWidget(answer_);

    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("查找："), this);
    searchLabel->setAccessibleName(searchLabel->text());
    searchRow->addWidget(searchLabel);
    search_ = Named(new QLineEdit(this), "人员搜索框");
    search_->setPlaceholderText(QStringLiteral("姓名、工号或部门；勾选即签到，取消勾选即取消签到"));
    search_->setClearButtonEnabled(true);
    searchRow->addWidget(search_);
    // Read at the door, at arm's length: as large as the rest of the window.
    for (QWidget* w : std::initializer_list<QWidget*>{searchLabel, search_})
        w->setFont(Sized(font(), 18));
    auto* wallButton = Named(new QPushButton(QStringLiteral("签到墙"), this), "签到墙");
    wallButton->setFont(Sized(font(), 16));
    searchRow->addWidget(wallButton);
    connect(wallButton, &QPushButton::clicked, this, &CheckInWindow::OpenWall);
    // The wall and the draws share the projector: put away, the wall leaves
    // the screen to the draws (it keeps its names for the next showing).
    wallAway_ = Named(new QPushButton(QStringLiteral("收起签到墙"), this), "收起签到墙");
    wallAway_->setFont(Sized(font(), 16));
    wallAway_->setEnabled(false);
    searchRow->addWidget(wallAway_);
    connect(wallAway_, &QPushButton::clicked, this, &CheckInWindow::PutWallAway);
    layout->addLayout(searchRow);

    filter_ = new QSortFilterProxyModel(this);
    filter_->setSourceModel(model_.get());
    filter_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    list_ = Named(new QListView(this), "人员列表");
    list_->setModel(filter_);
    list_->setUniformItemSizes(true); // 100,000 rows lay out at once
    list_->setFont(Sized(font(), 20));
    layout->addWidget(list_, 1);

    connect(input_, &QLineEdit::returnPressed, this, &CheckInWindow::Submit);
    // The text is matched as it stands and not as a pattern, so a "." or "(" in it means itself.
    connect(search_, &QLineEdit::textChanged, filter_, &QSortFilterProxyModel::setFilterFixedString);
    count_->setText(FromGbk(store_.CountText()));
    // Set again wherever the count's text is set, or a screen reader would go on saying the old
    // number.
    count_->setAccessibleName(count_->text());
    input_->setFocus();
}

// Does nothing when the service is not available, when the panel is already built, or when
// `shared` is not the very store this window shows: phone sign-ins would otherwise go into a store
// the list does not read. The pointer is kept because the service is started with it.
void CheckInWindow::OfferPhones(std::shared_ptr<CheckInStore> shared)
{
    if (!PhoneCheckIn::Available() || phones_ || !shared || shared.get() != &store_)
        return;
    shared_ = std::move(shared);
    auto* panel = new QVBoxLayout;
    phones_ = Named(new QCheckBox(QStringLiteral("手机签到"), this), "手机签到");
    phones_->setFont(Sized(font(), 16));
    phones_->setToolTip(QStringLiteral("来宾用手机连场地的 Wi-Fi，扫二维码，输入工号和姓名签到"));
    panel->addWidget(phones_);
    phoneAddress_ = new QComboBox(this);
    phoneAddress_->setObjectName(QStringLiteral("手机签到地址"));
    phoneAddress_->setAccessibleName(QStringLiteral("手机签到地址"));
    const QString saved = FromGbk(ProgramSettings::Current().TextOf(Setting::PhoneAddress));
    for (const PhoneAddress& at : PhoneAddresses()) {
        phoneAddress_->addItem(QStringLiteral("%1（%2）").arg(at.address.toString(), at.interfaceName),
                               at.address.toString());
        // When the saved address is no longer among the computer's addresses, the first one added
        // stays chosen.
        if (at.address.toString() == saved)
            phoneAddress_->setCurrentIndex(phoneAddress_->count() - 1);
    }
    panel->addWidget(phoneAddress_);
    phoneWarning_ = new QLabel(
        QStringLiteral("这台电脑没有连在局域网上：请连上场地的 Wi-Fi，或开热点让手机连上，手机才能签到。"), this);
    phoneWarning_->setObjectName(QStringLiteral("手机签到提示"));
    phoneWarning_->setAccessibleName(phoneWarning_->text());
    phoneWarning_->setWordWrap(true);
    phoneWarning_->setStyleSheet(QStringLiteral("color: #c0141e;"));
    panel->addWidget(phoneWarning_);
    phoneCode_ = new QLabel(this);
    phoneCode_->setObjectName(QStringLiteral("签到二维码"));
    phoneCode_->setAccessibleName(QStringLiteral("签到二维码"));
    phoneCode_->setAlignment(Qt::AlignCenter);
    phoneCode_->setMinimumSize(260, 260);
    panel->addWidget(phoneCode_);
    phoneLink_ = new QLabel(this);
    phoneLink_->setObjectName(QStringLiteral("签到网址"));
    phoneLink_->setWordWrap(true);
    phoneLink_->setAlignment(Qt::AlignCenter);
    phoneLink_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    phoneLink_->setFont(Sized(font(), 13));
    panel->addWidget(phoneLink_);
    phoneTrial_ = Named(new QPushButton(QStringLiteral("用手机试一试"), this), "用手机试一试");
    phoneTrial_->setFont(Sized(font(), 14));
    phoneAddress_->setFont(Sized(font(), 14));
    panel->addWidget(phoneTrial_);
    panel->addStretch(1);
    outer_->addLayout(panel);

    PhoneCheckIn& service = PhoneCheckIn::Current();
    connect(phones_, &QCheckBox::toggled, this, [this](bool on) { SetPhonesOn(on); });
    connect(phoneAddress_, &QComboBox::currentIndexChanged, this, [this] {
        if (phones_->isChecked())
            SetPhonesOn(true); // again, on the address chosen
    });
    connect(phoneTrial_, &QPushButton::clicked, this,
            [] { ShowMessage(ToGbk(PhoneTrialText(PhoneCheckIn::Current().PageAddress())), 0, G("用手机试一试")); });
    // Show displays a result and marks nobody, so a result made up from the person's place is
    // enough here.
    connect(&service, &PhoneCheckIn::checkedIn, this, [this](qsizetype person) {
        Show(CheckInStore::Result{CheckInStore::Answer::CheckedIn, person, {}, {}, {}});
    });
    connect(&service, &PhoneCheckIn::runningChanged, this, &CheckInWindow::ShowPhones);
    // The service may have been running before this window was made, so the controls take its
    // state at once instead of waiting for a change.
    ShowPhones();
}

// Asks the service, then goes by what it reports: the saved switch and the check box both follow
// its state, so a start that leaves it not running turns both off. Returns whether the service
// ended up as asked. One message at most is shown, and the reason for a failed start goes before a
// failed save.
bool CheckInWindow::SetPhonesOn(bool on)
{
    if (!phones_)
        return false;
    PhoneCheckIn& service = PhoneCheckIn::Current();
    QString why;
    if (on) {
        const QHostAddress address(phoneAddress_->currentData().toString());
        // An empty `why` means success. With no address to choose from, Start is not called at
        // all.
        why = phoneAddress_->count() == 0 ? QStringLiteral("这台电脑没有局域网地址") : service.Start(shared_, address);
        // Saved only after a successful start, so an address that did not work does not replace
        // the one saved before.
        if (why.isEmpty())
            ProgramSettings::Current().SaveText(Setting::PhoneAddress, ToGbk(address.toString()));
    } else {
        service.Stop();
    }
    const bool running = service.Running();
    const WriteResult saved = ProgramSettings::Current().SaveSwitch(Setting::PhoneCheckIn, running);
    ShowPhones();
    if (!why.isEmpty())
        ShowMessage(G("手机签到没有打开：") + ToGbk(why), 0, G("手机签到"));
    else if (!saved)
        ShowMessage(G("手机签到的选择没能保存：") + ToGbk(QDir::toNativeSeparators(ProgramSettingsPath())) + G("\r\n")
                        + ToGbk(saved.reason),
                    0, G("手机签到"));
    return running == on;
}

// One wall is reused for as long as it exists. Closing it deletes it, and the destroyed handler
// clears wall_, so the next call makes a new one.
SignInWall* CheckInWindow::OpenWall()
{
    if (!wall_) {
        wall_ = new SignInWall(store_, this);
        wall_->setAttribute(Qt::WA_DeleteOnClose);
        connect(wall_, &QObject::destroyed, this, [this] { wall_ = nullptr; });
        // The button may go first when the window closes.
        connect(wall_, &QObject::destroyed, wallAway_, [away = wallAway_] { away->setEnabled(false); });
    }
    wall_->ShowOnStageScreen();
    wallAway_->setEnabled(true);
    return wall_;
}

// Hides the wall and does not close it: closing would delete it, because of WA_DeleteOnClose.
void CheckInWindow::PutWallAway()
{
    if (wall_)
        wall_->hide();
    wallAway_->setEnabled(false);
}

void CheckInWindow::ShowPhones()
{
    if (!phones_)
        return;
    const PhoneCheckIn& service = PhoneCheckIn::Current();
    // A service that runs on some other store counts as off here, since its sign-ins would not
    // appear in this window.
    const bool running = service.Running() && service.Store() == shared_;
    // Without the blocker, setChecked would fire toggled, and SetPhonesOn would start or stop the
    // service and save the switch again just because the display was brought up to date.
    const QSignalBlocker quiet(phones_);
    phones_->setChecked(running);
    phoneWarning_->setVisible(phoneAddress_->count() == 0);
    phoneCode_->setVisible(running);
    phoneLink_->setVisible(running);
    phoneTrial_->setEnabled(running);
    if (running) {
        const QImage code = service.Code(6);
        phoneCode_->setPixmap(QPixmap::fromImage(code));
        phoneLink_->setText(service.PageAddress());
    } else {
        phoneCode_->clear();
        phoneLink_->clear();
    }
    phoneLink_->setAccessibleName(phoneLink_->text());
    if (wall_)
        wall_->Refresh();
}

CheckInWindow::~CheckInWindow()
{
    // model_ is a member and is destroyed before the list and the filter, which go later as the
    // window's children. Both are detached first so that neither is left holding a model that is
    // gone.
    list_->setModel(nullptr);
    filter_->setSourceModel(nullptr);
}

void CheckInWindow::Submit()
{
    const QString typed = input_->text();
    // Cleared before the text is looked up, so the box is empty for the next scan whatever the
    // answer; a blank entry is dropped without one.
    input_->clear();
    if (typed.trimmed().isEmpty())
        return;
    const CheckInStore::Result result = store_.Scan(ToGbk(typed));
    // Setting the search text fires textChanged, which narrows the list to the rows containing
    // what was typed.
    if (result.answer == CheckInStore::Answer::Several)
        search_->setText(typed.trimmed()); // the candidates, to tick one
    Show(result);
}

// The way in for ticks in the list. The focus goes back to the input box, so that a scan right
// after a tick is not typed into the list.
void CheckInWindow::SetPresent(qsizetype person, bool present)
{
    Show(present ? store_.Mark(person) : store_.Unmark(person));
    input_->setFocus();
}

void CheckInWindow::Show(const CheckInStore::Result& result)
{
    using Answer = CheckInStore::Answer;
    // Green for a sign-in or a sign-in taken back, amber for someone already present or a name
    // with several candidates, red for any other answer.
    const bool good = result.answer == Answer::CheckedIn || result.answer == Answer::Unchecked;
    const bool warn = result.answer == Answer::Already || result.answer == Answer::Several;
    answer_->setText(FromGbk(store_.AnswerText(result)));
    answer_->setAccessibleName(answer_->text());
    answer_->setStyleSheet(QStringLiteral("color: %1;").arg(good ? "#1b7f2a" : warn ? "#b36b00" : "#c0141e"));
    // A negative person means that the answer concerns no single person, so there is no row to
    // redraw.
    if (result.person >= 0)
        model_->Changed(result.person);
    if (wall_) {
        // Only a new sign-in is announced to the wall as an arrival; after other answers, a
        // sign-in taken back among them, it is just refreshed.
        if (result.answer == Answer::CheckedIn)
            wall_->Arrived(result.person);
        else
            wall_->Refresh();
    }
    count_->setText(FromGbk(store_.CountText()));
    count_->setAccessibleName(count_->text());
}

// Returns false when the people list cannot be read or is empty, each with a message, and true
// once the window has been shown and closed.
bool OpenCheckIn(QWidget* parent)
{
    const QString peoplePath = RunPathU8(datafile::kPeopleList);
    const PeopleRead read = ReadPeopleFile(peoplePath);
    if (!read.ok) {
        ShowMessage(G("人员名单无法读取：") + ToGbk(QDir::toNativeSeparators(peoplePath)) + G("\r\n")
                        + ToGbk(read.problem),
                    0, G("签到"));
        return false;
    }
    if (read.people.isEmpty()) {
        ShowMessage(G("还没有人员名单。\r\n请先用“导入名单…”把含姓名、工号、部门的表格导入到【人员名单】。"), 0,
                    G("签到"));
        return false;
    }
    // The phones' server, when it runs, writes into a store of its own
    // reading: the window shows that one, so that both count alike.
    std::shared_ptr<CheckInStore> store = PhoneCheckIn::Current().Store();
    // The service's store is reused only while its people equal the list just read. Otherwise the
    // service is stopped before a new store opens the same log, so that two stores do not work on
    // it side by side.
    if (!store || store->People() != read.people) {
        PhoneCheckIn::Current().Stop(); // a people list imported since
        store = std::make_shared<CheckInStore>(read.people);
        const QString logPath = RunPathU8(datafile::kCheckInLog);
        const QStringList problems = store->Open(logPath);
        // Problems with the log are told, but the window still opens on the new store.
        if (!problems.isEmpty())
            ShowMessage(G("签到记录：") + ToGbk(QDir::toNativeSeparators(logPath)) + G("\r\n")
                            + ToGbk(problems.join(QStringLiteral("\r\n"))),
                        0, G("签到"));
    }
    // `store` is declared before the window and so outlives it, as the window's reference needs.
    // exec returns when the dialog is closed.
    CheckInWindow window(*store, parent);
    window.OfferPhones(store);
    window.exec();
    return true;
}

// Takes up phone sign-in again without a window and without messages: if the switch is off, the
// service already runs, the people list is unreadable or empty, or there is no network address, it
// simply returns. OpenCheckIn later picks up the store made here through the service.
void ResumePhoneCheckIn()
{
    if (!PhoneCheckIn::Available() || !SwitchOn(Setting::PhoneCheckIn) || PhoneCheckIn::Current().Running())
        return;
    const PeopleRead read = ReadPeopleFile(RunPathU8(datafile::kPeopleList));
    const QList<PhoneAddress> addresses = PhoneAddresses();
    if (!read.ok || read.people.isEmpty() || addresses.isEmpty())
        return;
    // The first address serves when the saved one is not present; the saved setting is left as it
    // is, so that address is preferred again once it is back.
    QHostAddress address = addresses.first().address;
    const QString saved = FromGbk(ProgramSettings::Current().TextOf(Setting::PhoneAddress));
    for (const PhoneAddress& at : addresses) {
        if (at.address.toString() == saved)
            address = at.address;
    }
    auto store = std::make_shared<CheckInStore>(read.people);
    store->Open(RunPathU8(datafile::kCheckInLog));
    PhoneCheckIn::Current().Start(store, address);
}

} // namespace xl
