#include "kit/winner_card.h"

#include "kit/event_look.h"

#include "data/program_settings.h"
#include "kit/fonts.h"
#include "runtime/services.h"
#include "runtime/gbk.h"
#include "runtime/text.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace xl {

namespace {

const QColor kGold(255, 214, 90);

} // namespace

bool WinnerCard::Enabled()
{
    return SwitchOn(ProgramSwitch::WinnerCard);
}

bool WinnerCard::SavedOff()
{
    return SavedSwitch(ProgramSwitch::WinnerCard) == false;
}

bool WinnerCard::SetEnabled(bool on)
{
    const WriteResult saved = SaveSwitch(ProgramSwitch::WinnerCard, on);
    if (!saved)
        TellWriteFailed(ProgramSettingsPath(), saved.reason);
    return saved.ok;
}

WinnerCard::WinnerCard(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("大屏中奖者"));
    setAccessibleName(QStringLiteral("大屏中奖者"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    window->installEventFilter(this);
    setGeometry(window->rect());
    // One read of the settings: saved on, saved off, or never saved.
    const std::optional<bool> saved = SavedSwitch(ProgramSwitch::WinnerCard);
    on_ = saved == true;
    off_ = saved == false;
    switch_ = new QAction(QStringLiteral("大屏显示中奖者"), this);
    switch_->setCheckable(true);
    switch_->setChecked(on_);
    connect(switch_, &QAction::toggled, this, &WinnerCard::Turned);
}

bool WinnerCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        Arrange();
    }
    return QWidget::eventFilter(watched, event);
}

void WinnerCard::ShowWinners(const QString& headline, const QStringList& winners, const QString& prize)
{
    headline_ = headline;
    winners_ = winners;
    prize_ = prize;
    setGeometry(parentWidget()->rect());
    Arrange();
    show();
    raise();
    update();
}

void WinnerCard::Dismiss()
{
    hide();
}

void WinnerCard::mousePressEvent(QMouseEvent* event)
{
    hide();
    event->accept();
}

void WinnerCard::Arrange()
{
    Layout l;
    const int w = width();
    const int h = height();
    l.card = QRect(int(w * 0.07), int(h * 0.08), int(w * 0.86), int(h * 0.84));
    const int margin = std::max(8, int(h * 0.03));
    const QRect inner = l.card.adjusted(margin, margin, -margin, -margin);
    l.headlinePixels = std::max(12, int(h * 0.07));
    l.prizePixels = prize_.isEmpty() ? 0 : std::max(12, int(h * 0.06));
    l.headline = QRect(inner.left(), inner.top(), inner.width(), int(l.headlinePixels * 1.4));
    l.prize = QRect(inner.left(), inner.bottom() - int(l.prizePixels * 1.4), inner.width(), int(l.prizePixels * 1.4));
    l.names =
        QRect(inner.left(), l.headline.bottom() + margin / 2, inner.width(),
              (prize_.isEmpty() ? inner.bottom() : l.prize.top() - margin / 2) - l.headline.bottom() - margin / 2);

    // The most columns is not the aim: the largest text that fits is. One
    // winner gets up to a fifth of the window's height. The names fill rows
    // left to right, as evenly as they go: the first rows hold one name more
    // than the rest, never one name alone at the end of the top row.
    const int n = std::max<int>(1, int(winners_.size()));
    const int cap = std::max(12, int(h * 0.2));
    QFont probe = UiFont(100, QFont::Bold);
    const QFontMetrics metrics(probe);
    int widest = 1;
    for (const QString& name : winners_)
        widest = std::max(widest, metrics.horizontalAdvance(name));
    // Of the layouts within a tenth of the largest text, the one with the
    // fewest rows: names read along wide rows.
    struct Option {
        int rows, columns, pixels;
    };
    std::vector<Option> options;
    int largest = 0;
    for (int rows = 1; rows <= n; ++rows) {
        const int columns = (n + rows - 1) / rows;
        if (rows > 1 && (n + rows - 2) / (rows - 1) == columns)
            continue; // more rows, as many columns: no gain
        const double lineHeight = double(l.names.height()) / rows;
        const double columnWidth = double(l.names.width()) / columns;
        const int byHeight = int(lineHeight / 1.3);
        const int byWidth = int(columnWidth * 0.9 * 100 / widest);
        options.push_back({rows, columns, std::min({cap, byHeight, byWidth})});
        largest = std::max(largest, options.back().pixels);
    }
    for (const Option& option : options) {
        if (option.pixels >= largest * 0.9) {
            l.rows = option.rows;
            l.columns = option.columns;
            l.pixels = option.pixels;
            break;
        }
    }
    for (int row = 0; row < l.rows; ++row)
        l.rowCounts << n / l.rows + (row < n % l.rows ? 1 : 0);
    l.pixels = std::max(1, l.pixels);
    layout_ = l;
}

QRectF WinnerCard::nameCell(int index) const
{
    const Layout& l = layout_;
    int row = 0;
    int first = 0; // the index of the row's first name
    while (row + 1 < l.rowCounts.size() && index >= first + l.rowCounts[row])
        first += l.rowCounts[row++];
    const int inRow = row < l.rowCounts.size() ? l.rowCounts[row] : 1;
    const double columnWidth = double(l.names.width()) / l.columns;
    // A block of rows centred in the names area; a shorter row centred in
    // the width.
    const double blockHeight = std::min(double(l.names.height()), l.rows * l.pixels * 1.5);
    const double top = l.names.top() + (l.names.height() - blockHeight) / 2;
    const double step = blockHeight / l.rows;
    const double left = l.names.left() + (l.columns - inRow) * columnWidth / 2;
    return QRectF(left + (index - first) * columnWidth, top + row * step, columnWidth, step);
}

void WinnerCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), QColor(30, 0, 0, 150));
    const Layout& l = layout_;
    const double radius = l.card.height() * 0.04;
    // The event's card colours, or the red card with gold.
    const EventLook& look = ShownLook();
    const bool classic = look.theme == LookTheme::Red && !look.card;
    const ThemeColours colours = look.colours();
    const QColor gold = classic ? kGold : colours.cardText;
    QLinearGradient fill(l.card.topLeft(), l.card.bottomLeft());
    fill.setColorAt(0, classic ? QColor(214, 28, 18) : colours.card.lighter(120));
    fill.setColorAt(1, classic ? QColor(140, 6, 6) : colours.card.darker(150));
    p.setPen(QPen(classic ? kGold : colours.accent, std::max(2.0, height() * 0.006)));
    p.setBrush(fill);
    p.drawRoundedRect(l.card, radius, radius);

    p.setPen(gold);
    p.setFont(UiFont(l.headlinePixels, QFont::Bold));
    p.drawText(l.headline, Qt::AlignCenter, headline_);

    p.setPen(Qt::white);
    p.setFont(UiFont(l.pixels, QFont::Bold));
    for (int i = 0; i < winners_.size(); ++i)
        p.drawText(nameCell(i), Qt::AlignCenter, winners_[i]);

    if (!prize_.isEmpty()) {
        p.setPen(gold);
        p.setFont(UiFont(l.prizePixels, QFont::Bold));
        p.drawText(l.prize, Qt::AlignCenter, prize_);
    }
}

void WinnerCard::SetOn(bool on)
{
    if (switch_->isChecked() != on)
        switch_->setChecked(on); // Turned
    else
        Turned(on);
}

void WinnerCard::Turned(bool on)
{
    on_ = on;
    off_ = !on;
    emit switched(on);
    if (!on)
        Dismiss();
    SetEnabled(on);
}

QAction* WinnerCard::AddMenuEntry(QMenu* menu)
{
    menu->addAction(switch_);
    return switch_;
}

} // namespace xl
