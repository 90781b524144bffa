#pragma once
// Check-in at the door: who of the people list is present. A name or staff
// number is typed (or scanned: a barcode reader types the number and Enter)
// and answered at once from an index; each check-in, and each one taken back
// by hand, is appended to the check-in file ("签到记录.csv" beside the
// people list) and flushed to disk before it is answered, so that a crash or
// a pulled plug loses none. The file is CSV (时间,操作,工号,姓名) that opens
// in Excel; one edited, saved again by Excel or cut short is read as far as
// it makes sense: each line that does not is named among the problems the
// caller shows, and the rest is kept. Appends keep the file's encoding.
#include "data/people.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace xl {

class CheckInStore {
public:
    explicit CheckInStore(QList<Person> people);

    // Reads the check-in file at `path` (missing: nobody is present yet) and
    // appends to it from then on. Returns the problems found, one plain
    // sentence per line left out, naming the line (empty when none).
    QStringList Open(const QString& path);
    // Who is present by the check-in file's `bytes` (all marks taken back
    // first); opens nothing. Returns the problems as Open does: every line
    // that is not read is named, so that a file read in part never passes
    // for a whole one. Lines may end in CR LF, LF or CR alone; a UTF-8 file
    // (with or without a byte-order mark) may hold GB18030 lines; a staff
    // number Excel cut the leading zeros from still finds its person.
    QStringList Load(const Bytes& bytes);
    // How many of the bytes are complete lines (what a reader takes while
    // check-ins are being appended).
    static qsizetype CompleteSize(const Bytes& bytes);

    enum class Answer { CheckedIn, Already, Unknown, Several, Unchecked, NotWritten };
    struct Result {
        Answer answer = Answer::Unknown;
        qsizetype person = -1; // the person answered for
        QList<qsizetype> candidates; // Several: the people of that name
        QString reason; // NotWritten: why the file could not be written
        Text typed; // what was typed, as it was looked up
    };
    // Who a typed text stands for: a staff number, a name or a name as shown
    // ("张伟（销售部）"), leading and trailing blanks and full-width digits
    // ignored. A staff number matches whatever the letter case ("xl0002"),
    // and by its digits alone ("0002" for XL0002) when the letters are left
    // out. Several when a name, or such a number, is shared. Marks nothing.
    Result Find(const Text& typed) const;
    // Find, then marks the one person found present.
    Result Scan(const Text& typed);
    // Marks a person present (a tick in the list, a pick among several), or
    // takes it back.
    Result Mark(qsizetype person);
    Result Unmark(qsizetype person);

    const QList<Person>& People() const { return people_; }
    const TextList& Shown() const { return shown_; }
    bool IsPresent(qsizetype person) const { return present_[size_t(person)]; }
    qsizetype PresentCount() const { return presentCount_; }
    // "已签到 212 / 300"
    Text CountText() const;
    // What the window shows for an answer: "✓ 张伟（销售部）已签到" or why not.
    Text AnswerText(const Result& result) const;

private:
    Result Write(qsizetype person, bool present);
    // Before an append: opens the file, as another program may have saved it
    // since; false when it cannot be opened.
    bool OpenToAppend();
    // The key of a person in the file: the staff number, or the shown name.
    qsizetype FindKey(const Text& staffNumber, const Text& name) const;

    QList<Person> people_;
    TextList shown_;
    QHash<Text, qsizetype> byNumber_;
    QHash<Text, qsizetype> byNumberValue_; // by NumberValue; -1: two people
    bool utf8_ = false; // the file is UTF-8: appends are too
    QHash<Text, qsizetype> byShown_;
    QHash<Text, QList<qsizetype>> byName_;
    QHash<Text, QList<qsizetype>> byFoldedNumber_; // the staff numbers in capitals
    QHash<Text, QList<qsizetype>> byNumberDigits_; // the digits after a number's leading letters
    std::vector<bool> present_;
    qsizetype presentCount_ = 0;
    // Closed between appends: Windows lets no other program (Excel saving the
    // file as a new one under its name) replace a file that is held open.
    QFile file_;
    bool writable_ = false; // Open could open the file for appending
    qint64 written_ = 0; // the file's size after the last append
};

} // namespace xl
