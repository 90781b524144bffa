/*
 * Serves the check-in page under a secret path and turns a posted form into a check-in or an
 * answer about a prize. Requests all pass through one handler, which tests the path first, then
 * the method, and hands both kinds of POST to CheckIn. That parses the form, finds the person, and
 * requires number and name to agree before it looks at or changes anything about them. The
 * listener is a PhoneGuard owned by the HTTP server, so the two end together. The store is used
 * without locks, which holds only while everything runs on this object's thread.
 */
#include "phones/phone_server.h"

#include "phones/phone_pages.h"
#include "runtime/gbk.h"
#include "runtime/text.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QThread>

#include <sodium.h>

#include <algorithm>

namespace xl {

namespace {

constexpr int kSecretBytes = 16; // 128 bits

QString NewSecret()
{
    // libsodium must be set up before its random bytes are used; sodium_init() gives 0 the first
    // time and 1 when it was done already, and both count as ready.
    static const bool ready = sodium_init() >= 0;
    Q_ASSERT(ready);
    unsigned char bytes[kSecretBytes];
    randombytes_buf(bytes, sizeof bytes);
    // Sixteen bytes become 32 hex digits, which need no escaping in a URL. Answer relies on that
    // when it compares encoded paths.
    const QString secret = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex());
    sodium_memzero(bytes, sizeof bytes);
    return secret;
}

using Status = QHttpServerResponder::StatusCode;

QHttpServerResponse Framed(const QByteArray& type, const QByteArray& body, Status status)
{
    QHttpServerResponse response(type, body, status);
    response.setHeader("Cache-Control", "no-store");
    // The secret is in the address: no page sends it on.
    response.setHeader("Referrer-Policy", "no-referrer");
    response.setHeader("X-Content-Type-Options", "nosniff");
    // The page carries its style inline, so that has to be allowed by name. form-action is not
    // covered by default-src and needs its own entry; 'self' lets the form post back here.
    response.setHeader("Content-Security-Policy",
                       "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; base-uri 'none'; "
                       "frame-ancestors 'none'");
    return response;
}

QHttpServerResponse Plain(const QString& message, Status status)
{
    return Framed("text/plain; charset=utf-8", message.toUtf8() + '\n', status);
}

QHttpServerResponse Page(const QString& action, const QString& message, PageTone tone, Status status = Status::Ok,
                         const AskForm& ask = {})
{
    return Framed("text/html; charset=utf-8", CheckInPage(action, message, tone, ask), status);
}

QHttpServerResponse Page(const QString& action, const QString& message, PageTone tone, const AskForm& ask)
{
    return Page(action, message, tone, Status::Ok, ask);
}

// The 工号 typed names this staff number as the door takes it: the same in
// any letter case, or its digits alone where the number has letters before
// them ("0002" for XL0002).
bool SameNumber(const Text& typed, const Text& number)
{
    // Letter case is ignored only in this full comparison.
    if (typed.toUpper() == number.toUpper())
        return true;
    if (typed.isEmpty() || !std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // For "0002" and "XL0002" the character before the match is at 6 - 4 - 1 = 1, an 'L', so they
    // agree. "002" is preceded by a '0' and does not: leading zeros may not be left out. The size
    // test keeps that index from going below 0.
    return number.size() > typed.size() && number.endsWith(typed)
        && !(number[number.size() - typed.size() - 1] >= '0' && number[number.size() - typed.size() - 1] <= '9');
}

} // namespace

PhoneServer::PhoneServer(CheckInStore& store, const PhoneLimits& limits, QObject* parent)
    : QObject(parent), store_(store), limits_(limits), http_(std::make_unique<QHttpServer>()), secret_(NewSecret())
{
    // No routes are registered, so the missing handler gets every request.
    http_->setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        Answer(request).write(std::move(responder));
    });
}

PhoneServer::~PhoneServer()
{
    // Ended first and by hand: members declared after `http_` would otherwise be destroyed before
    // it, while its handler still uses them.
    http_.reset();
}

QString PhoneServer::Listen(const QHostAddress& address, quint16 port)
{
    // Already listening: the first address stays, whatever is asked for now.
    if (guard_)
        return {};
    auto* guard = new PhoneGuard(limits_, http_.get());
    if (!guard->listen(address, port)) {
        const QString why = guard->errorString();
        // Deleted at once, and `guard_` stays null, so Listen can be called again.
        delete guard;
        return QStringLiteral("无法在 %1:%2 上等待手机连接（%3）").arg(address.toString()).arg(port).arg(why);
    }
    guard_ = guard;
    http_->bind(guard_);
    return {};
}

quint16 PhoneServer::Port() const
{
    // The port really in use, also when Listen was given 0.
    return guard_ ? guard_->serverPort() : 0;
}

QHostAddress PhoneServer::Address() const
{
    return guard_ ? guard_->serverAddress() : QHostAddress();
}

QUrl PhoneServer::PageUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(Address().toString());
    url.setPort(Port());
    url.setPath(QLatin1Char('/') + secret_ + QLatin1Char('/'));
    return url;
}

QHttpServerResponse PhoneServer::Answer(const QHttpServerRequest& request)
{
    Q_ASSERT(QThread::currentThread() == thread());
    // Left percent-encoded, so it is plain ASCII and toLatin1 loses nothing.
    const QByteArray path = request.url().path(QUrl::FullyEncoded).toLatin1();
    // 34 bytes: the secret between two slashes. A shorter path is refused by its size before the
    // comparison, which reads that many bytes from both sides.
    const QByteArray own = '/' + secret_.toLatin1() + '/';
    // The secret compared in constant time, then the one page under it.
    if (path.size() < own.size() || sodium_memcmp(path.constData(), own.constData(), size_t(own.size())) != 0)
        return Plain(QStringLiteral("地址不对：请重新扫描签到二维码"), Status::Forbidden);
    const QByteArray rest = path.mid(own.size());
    if (rest == "won")
        return request.method() == QHttpServerRequest::Method::Post
            ? CheckIn(request, true)
            : Plain(QStringLiteral("不支持这种请求"), Status::MethodNotAllowed);
    if (!rest.isEmpty())
        return Plain(QStringLiteral("没有这个页面"), Status::NotFound);
    switch (request.method()) {
    case QHttpServerRequest::Method::Get:
        return Page(QString::fromLatin1(own), QStringLiteral("请输入工号和姓名"), PageTone::Ask);
    case QHttpServerRequest::Method::Post: return CheckIn(request, false);
    default: return Plain(QStringLiteral("不支持这种请求"), Status::MethodNotAllowed);
    }
}

QHttpServerResponse PhoneServer::CheckIn(const QHttpServerRequest& request, bool asking)
{
    const QString action = QLatin1Char('/') + secret_ + QLatin1Char('/');
    const QByteArray type = request.value("Content-Type").trimmed().toLower();
    // Only the start is compared, because a browser may add "; charset=utf-8".
    if (!type.startsWith("application/x-www-form-urlencoded"))
        return Page(action, QStringLiteral("提交的内容不对，请重新打开签到页面"), PageTone::Bad, Status::BadRequest);
    const QByteArray body = request.body();
    if (body.size() > limits_.maxBodyBytes)
        return Plain(QStringLiteral("请求内容太大"), Status::PayloadTooLarge);
    const CheckInForm form = ParseCheckInForm(body);
    if (!form.ok)
        return Page(action, form.problem, PageTone::Bad, Status::BadRequest);

    // Converted to Text, the form the store's entries are compared in. Only the number goes
    // through FullWidthToAscii; the name must equal the stored one exactly.
    const Text number = FullWidthToAscii(ToGbk(form.staffNumber)).trimmed();
    const Text name = ToGbk(form.name);
    // `person` is negative when there is no match, so it is tested before it is used as an index.
    // SameNumber then checks the store's find again by this file's own rule.
    const CheckInStore::Result found = store_.Find(number);
    const qsizetype person = found.person;
    // Both must name the same one person; the answer does not tell which
    // of the two was wrong.
    if (person < 0 || !SameNumber(number, store_.People()[person].staffNumber) || store_.People()[person].name != name)
        return Page(action, QStringLiteral("工号和姓名对不上，请检查后再试；仍不行请到签到台签到"), PageTone::Bad);
    const QString who = FromGbk(masked_ ? MaskName(store_.People()[person].name) : store_.People()[person].name);
    // Carries the number and name as typed, so pressing the button posts them again and goes
    // through all the checks above.
    const AskForm ask{action + QStringLiteral("won"), form.staffNumber, form.name};
    if (asking) {
        // Asking never checks anyone in; a guest not yet present gets the form back.
        if (!store_.IsPresent(person))
            return Page(action, who + QStringLiteral("，请先签到"), PageTone::Bad);
        if (!winCheck_)
            return Page(action, QStringLiteral("现在查不到中奖情况，请稍后再试"), PageTone::Kind, ask);
        // Three outcomes: a text names the prize, an empty text means a win without a known prize,
        // and no value means not drawn.
        if (const std::optional<Text> won = winCheck_(store_.Shown()[person])) {
            if (!won->isEmpty())
                return Page(action,
                            QStringLiteral("恭喜！你抽中了 ") + FromGbk(*won) + QStringLiteral("，请到台前领奖"),
                            PageTone::Good, ask);
            return Page(action, who + QStringLiteral("，恭喜你中奖了！请凭工号到领奖处领奖"), PageTone::Good, ask);
        }
        return Page(action, who + QStringLiteral("，还没有抽到你，下一轮也许就是你！"), PageTone::Kind, ask);
    }
    const CheckInStore::Result marked = store_.Mark(person);
    switch (marked.answer) {
    case CheckInStore::Answer::CheckedIn:
        // Sent only for a new check-in, not for a repeated one, so listeners can count it.
        emit checkedIn(person);
        return Page(action, who + QStringLiteral("，签到成功"), PageTone::Good, ask);
    case CheckInStore::Answer::Already:
        return Page(action, who + QStringLiteral("，你已经签到过了，不用再签，祝你好运！"), PageTone::Kind, ask);
    // Any other answer counts as not recorded: no signal, and the guest is sent to the desk.
    default:
        return Page(action, QStringLiteral("签到没有记下，请到签到台签到"), PageTone::Bad, Status::ServiceUnavailable);
    }
}

} // namespace xl
