/*
 * Checks people in, either by a typed or scanned line or by a tick in the list, while CheckInStore
 * holds the data and decides the answer. Submit passes the line to the store; a tick travels from
 * the view through the filter to the model and on to SetPresent. Both paths end in Show, which
 * displays the answer and the count and has the changed row redrawn. The model reads the store
 * directly and its row numbers are the store's person indexes, so the store must outlive the
 * window and keep its order.
 */
#include "lists/checkin_window.h"

#include "data/paths.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QAbstractListModel>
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
        if (role == Qt::DisplayRole) {
            const Person& person = store_.People()[row];
            // This text is also what the search box matches, since the filter looks at the display
            // role by default. Staff number and group can therefore be searched because they are
            // appended here.
            QString text = FromGbk(store_.Shown()[row]);
            if (!person.staffNumber.isEmpty())
                text += QStringLiteral("  ") + FromGbk(person.staffNumber);
            // No group follows a shown name that ends in "）"; such a person is found by group just
            // when the shown name itself contains it.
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
        // Without this flag the view would draw the tick but not let a click change it.
        return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::CheckStateRole)
            return false;
        // The filter has already translated the index, so the row counts in the store's order even
        // when the list is narrowed. The view is told of the change later, through Show and
        // Changed.
        window_->SetPresent(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    void Changed(qsizetype row)
    {
        const QModelIndex at = index(int(row));
        // Just the tick is reported, as checking in does not alter the text.
        emit dataChanged(at, at, {Qt::CheckStateRole});
    }

private:
    CheckInStore& store_;
    CheckInWindow* window_;
};

namespace {

template <typename W>
W* Named(W* widget, const char* name)
{
    // One string serves as the name for finding the widget in code and as the name a screen reader
    // speaks.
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

CheckInWindow::CheckInWindow(CheckInStore& store, QWidget* parent)
    : QDialog(parent), store_(store), model_(std::make_unique<Model>(store, this))
{
    setObjectName(QStringLiteral("签到窗口"));
    setWindowTitle(QStringLiteral("签到"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(960, 640);
    auto* layout = new QVBoxLayout(this);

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
    layout->addLayout(searchRow);

    filter_ = new QSortFilterProxyModel(this);
    // The filter sits between model and view, so a search hides rows without renumbering the
    // people in the store.
    filter_->setSourceModel(model_.get());
    filter_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    list_ = Named(new QListView(this), "人员列表");
    list_->setModel(filter_);
    list_->setUniformItemSizes(true); // 100,000 rows lay out at once
    list_->setFont(Sized(font(), 20));
    layout->addWidget(list_, 1);

    // The dialog has no push button that Return could click as its default, so the key submits the
    // line and the window stays open for the next person.
    connect(input_, &QLineEdit::returnPressed, this, &CheckInWindow::Submit);
    // The search text is matched as it stands: a dot or a bracket has no pattern meaning.
    connect(search_, &QLineEdit::textChanged, filter_, &QSortFilterProxyModel::setFilterFixedString);
    count_->setText(FromGbk(store_.CountText()));
    count_->setAccessibleName(count_->text());
    input_->setFocus();
}

// The model is a member and is destroyed before the filter and the list, which the base class
// deletes later as children. They are detached here, while all three still exist, so that neither
// refers to a model that has gone.
CheckInWindow::~CheckInWindow()
{
    list_->setModel(nullptr);
    filter_->setSourceModel(nullptr);
}

void CheckInWindow::Submit()
{
    const QString typed = input_->text();
    // Cleared before anything else, so the next scan starts in an empty box whatever the outcome.
    // A blank line ends here and leaves the previous answer on display.
    input_->clear();
    if (typed.trimmed().isEmpty())
        return;
    const CheckInStore::Result result = store_.Scan(ToGbk(typed));
    // A line that fits several people checks nobody in by itself here; it narrows the list, and
    // the tick on the right person then arrives through SetPresent.
    if (result.answer == CheckInStore::Answer::Several)
        search_->setText(typed.trimmed()); // the candidates, to tick one
    Show(result);
}

void CheckInWindow::SetPresent(qsizetype person, bool present)
{
    Show(present ? store_.Mark(person) : store_.Unmark(person));
    // A click in the list takes the focus with it; it is given back so that the next scan lands in
    // the input box and not in the list.
    input_->setFocus();
}

void CheckInWindow::Show(const CheckInStore::Result& result)
{
    using Answer = CheckInStore::Answer;
    // Green is for a change that was made, amber for someone already present or a choice still
    // open. Any other answer turns red, including one added to the enum later and not listed here.
    const bool good = result.answer == Answer::CheckedIn || result.answer == Answer::Unchecked;
    const bool warn = result.answer == Answer::Already || result.answer == Answer::Several;
    answer_->setText(FromGbk(store_.AnswerText(result)));
    answer_->setAccessibleName(answer_->text());
    answer_->setStyleSheet(QStringLiteral("color: %1;").arg(good ? "#1b7f2a" : warn ? "#b36b00" : "#c0141e"));
    // A negative index means the answer concerns no single person, so there is no row to redraw.
    if (result.person >= 0)
        model_->Changed(result.person);
    count_->setText(FromGbk(store_.CountText()));
    count_->setAccessibleName(count_->text());
}

// Returns false when the list of people cannot be read or is empty, after telling the user why;
// true once the window has been opened and closed again.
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
    CheckInStore store(read.people);
    const QString logPath = RunPathU8(datafile::kCheckInLog);
    // Problems with the log are shown but do not stop the check-in: the window opens after the
    // message.
    const QStringList problems = store.Open(logPath);
    if (!problems.isEmpty())
        ShowMessage(G("签到记录：") + ToGbk(QDir::toNativeSeparators(logPath)) + G("\r\n")
                        + ToGbk(problems.join(QStringLiteral("\r\n"))),
                    0, G("签到"));
    // Declared after the store, the window is destroyed before it, as its model needs. exec()
    // returns when the window is closed, so both last for the whole check-in.
    CheckInWindow window(store, parent);
    window.exec();
    return true;
}

} // namespace xl
