/*
 * Reads the form a phone posts and builds the HTML it gets back. Reading goes from raw bytes
 * through percent-decoding, strict UTF-8 and a check for control characters to trimmed, bounded
 * text, and stops at the first problem with a sentence for the guest. Building escapes the texts
 * handed in at the moment they join the page, so callers pass them unescaped. The two halves meet
 * in the field names "no" and "name", which the visible form, the hidden one and the parser must
 * share.
 */
#include "phones/phone_pages.h"

#include <QList>
#include <QStringDecoder>

namespace xl {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %XX and + decoded; false at a bad escape.
bool FormDecode(const QByteArray& in, QByteArray* out)
{
    out->clear();
    out->reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out->append(' ');
        } else if (c == '%') {
            // Both digits must be there: "%41" passes, while "%4" at the end is refused before
            // anything past the end is read.
            if (i + 2 >= in.size())
                return false;
            const int high = HexValue(in[i + 1]);
            const int low = HexValue(in[i + 2]);
            if (high < 0 || low < 0)
                return false;
            // One byte, not one character: "%E5" gives 14 * 16 + 5 = 229, the start of a longer
            // UTF-8 sequence. That is why UTF-8 is checked only on the whole value.
            out->append(char(high * 16 + low));
            i += 2;
        } else {
            out->append(c);
        }
    }
    return true;
}

// True for tab and line breaks too, and for DEL, the C1 range and the Unicode line and paragraph
// separators.
bool HasControl(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

} // namespace

bool DecodeStrictUtf8(const QByteArray& bytes, QString* text)
{
    // Stateless, so a sequence cut off at the end is an error and is not kept for a next call. The
    // conversion to QString does the decoding, so hasError() means something only after it. On
    // failure `text` is left as it was.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    *text = std::move(decoded);
    return true;
}

// `ok` is set only on the last step; on any earlier return the fields may be partly filled and
// must not be used. An empty body or a trailing '&' gives a piece without '=' and is refused.
CheckInForm ParseCheckInForm(const QByteArray& body)
{
    CheckInForm form;
    const QString bad = QStringLiteral("提交的内容不对，请重新打开签到页面");
    bool sawNumber = false;
    bool sawName = false;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0) {
            form.problem = bad;
            return form;
        }
        const QByteArray key = pair.left(equals);
        QByteArray raw;
        QString value;
        // Control characters are looked for before trimming, so a value ending in %0A is refused,
        // not quietly shortened.
        if (!FormDecode(pair.mid(equals + 1), &raw) || !DecodeStrictUtf8(raw, &value) || HasControl(value)) {
            form.problem = QStringLiteral("工号或姓名里有无法识别的字符，请重新输入");
            return form;
        }
        value = value.trimmed();
        QString* into = nullptr;
        // Keys are compared as sent, without decoding. A repeated field fails its `saw` test and
        // falls through to the refusal.
        if (key == "no" && !sawNumber) {
            sawNumber = true;
            into = &form.staffNumber;
        } else if (key == "name" && !sawName) {
            sawName = true;
            into = &form.name;
        } else {
            form.problem = bad;
            return form;
        }
        // Counted in UTF-16 units after trimming. Two fields of 32 Chinese characters, at 9 bytes
        // each when escaped, make a body of 585 bytes, well inside the default maxBodyBytes.
        if (value.size() > kMaxPhoneFieldChars) {
            form.problem = QStringLiteral("工号或姓名太长，请检查后再试");
            return form;
        }
        *into = value;
    }
    // Catches a field that was never sent as well as one of blanks only.
    if (form.staffNumber.isEmpty() || form.name.isEmpty()) {
        form.problem = QStringLiteral("请填写工号和姓名");
        return form;
    }
    form.ok = true;
    return form;
}

QString HtmlEscaped(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    // Done after the other escapes, or the & of "&#39;" would itself be escaped.
    escaped.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return escaped;
}

QByteArray CheckInPage(const QString& action, const QString& message, PageTone tone, const AskForm& ask)
{
    const char* color = tone == PageTone::Good ? "#1b7f2a"
        : tone == PageTone::Kind               ? "#b36b00"
        : tone == PageTone::Bad                ? "#c0141e"
                                               : "#333";
    QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>签到</title><style>"
        "body{font-family:sans-serif;margin:0;padding:24px 20px;background:#fff7ec;color:#333}"
        "h1{font-size:26px;color:#b3121b;margin:0 0 16px}"
        ".m{font-size:22px;margin:0 0 20px;color:%1}"
        "label{display:block;font-size:18px;margin:14px 0 6px}"
        "input{box-sizing:border-box;width:100%;font-size:20px;padding:10px;border:1px solid #c9a46a;border-radius:6px}"
        "button{width:100%;margin-top:22px;font-size:22px;padding:12px;border:0;border-radius:6px;"
        "background:#c8161d;color:#fff}"
        "</style></head><body><h1>签到</h1>");
    // Filled in before any outside text is added, so a "%1" in a message stays as it is.
    page = page.arg(QLatin1String(color));
    if (!message.isEmpty())
        page += QStringLiteral("<p class=\"m\">") + HtmlEscaped(message) + QStringLiteral("</p>");
    if (tone != PageTone::Good && tone != PageTone::Kind) {
        // The arg() below belongs to the last literal alone, so a % in the action is not touched.
        page += QStringLiteral("<form method=\"post\" action=\"") + HtmlEscaped(action)
            + QStringLiteral("\" accept-charset=\"utf-8\">"
                             "<label for=\"no\">工号</label>"
                             "<input id=\"no\" name=\"no\" maxlength=\"%1\" autocomplete=\"off\" required>"
                             "<label for=\"name\">姓名</label>"
                             "<input id=\"name\" name=\"name\" maxlength=\"%1\" autocomplete=\"off\" required>"
                             "<button type=\"submit\">签到</button></form>")
                  .arg(kMaxPhoneFieldChars);
    }
    // Does not depend on the tone: a caller that wants the form alone leaves `ask` empty.
    if (!ask.action.isEmpty()) {
        page += QStringLiteral("<form method=\"post\" action=\"") + HtmlEscaped(ask.action)
            + QStringLiteral("\" accept-charset=\"utf-8\"><input type=\"hidden\" name=\"no\" value=\"")
            + HtmlEscaped(ask.staffNumber) + QStringLiteral("\"><input type=\"hidden\" name=\"name\" value=\"")
            + HtmlEscaped(ask.name) + QStringLiteral("\"><button type=\"submit\">我中奖了吗？</button></form>");
    }
    page += QStringLiteral("</body></html>\n");
    return page.toUtf8();
}

} // namespace xl
