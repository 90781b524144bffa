#pragma once
// What the phones are sent and what is read from them: the check-in page
// (plain HTML with its own few lines of style, no script, no file from
// elsewhere, a form that posts 工号 and 姓名), the answer pages, and the
// strict reading of the form a phone posts. Every text in a page is
// HTML-escaped; every text from a phone is bounded in length and must be
// valid UTF-8.
#include <QByteArray>
#include <QString>

namespace xl {

// The longest 工号 or 姓名 a phone may send, in characters.
inline constexpr int kMaxPhoneFieldChars = 32;

struct CheckInForm {
    bool ok = false;
    QString problem; // a plain sentence for the phone, when !ok
    QString staffNumber; // 工号, blanks around it dropped
    QString name; // 姓名, blanks around it dropped
};
// An application/x-www-form-urlencoded body with the fields "no" (工号) and
// "name" (姓名), each once; refused: another field, a field twice, a bad
// %-escape, bytes that are not UTF-8, control characters, a field empty or
// longer than kMaxPhoneFieldChars.
CheckInForm ParseCheckInForm(const QByteArray& body);

// Valid UTF-8 only (no overlong forms, no surrogates); false otherwise.
bool DecodeStrictUtf8(const QByteArray& bytes, QString* text);
// & < > " ' escaped.
QString HtmlEscaped(const QString& text);

enum class PageTone { Ask, Good, Kind, Bad };
// The check-in page: the form, above it `message` (escaped here) in its
// tone; `action` is the address the form posts to (escaped here). UTF-8.
// With `ask`, a guest who is checked in gets the button "我中奖了吗？"
// instead of the form, which posts their 工号 and 姓名 (escaped here) there.
struct AskForm {
    QString action; // empty: no button
    QString staffNumber;
    QString name;
};
QByteArray CheckInPage(const QString& action, const QString& message, PageTone tone, const AskForm& ask = {});

} // namespace xl
