/*
 * Lays out a toolbar of fixed positions, where a command's enum value is also its index on the
 * bar, and turns clicks into signals that carry that command. A press on a drop-down button's
 * arrow goes out as arrowClicked, while an ordinary click on a button goes out as commandClicked.
 * The constructor fills the bar once from a static table, and the lookups afterwards read the
 * pointers it stored.
 */
#include "app/toolbar.h"

#include "pictures/builtin.h"
#include "kit/fonts.h"

#include <QIcon>
#include <QLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyleOptionToolButton>

namespace xl {

DropDownToolButton::DropDownToolButton(QWidget* parent) : QToolButton(parent)
{
    // This mode makes the style set aside a separate arrow area even though no menu is attached;
    // arrowRect() depends on it.
    setPopupMode(QToolButton::MenuButtonPopup);
}

QRect DropDownToolButton::arrowRect() const
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
}

void DropDownToolButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        const QRect arrow = arrowRect();
        // Returning before the base class sees the press keeps the button from going down, so an
        // arrow press never also emits clicked. It is reported on press, not on release.
        if (arrow.isValid() && arrow.contains(event->position().toPoint())) {
            emit arrowClicked();
            event->accept();
            return;
        }
    }
    QToolButton::mousePressEvent(event);
}

namespace {

struct EntryDesign {
    ToolbarCommand command;
    const char* text;
    const char* picture;
    bool dropDown;
};

// Entries 0, 2, 4, 6, 7, 8 and 10 are separators.
const EntryDesign kEntries[] = {
    {ToolbarCommand::WheelDraw, "转盘抽奖", "toolbar_wheel_framed.png", true},
    {ToolbarCommand::RosterDraw, "姓+号抽奖", "toolbar_counter.png", true},
    {ToolbarCommand::GridDraw, "宫格抽奖", "toolbar_grid.png", true},
    {ToolbarCommand::About, "关于", "toolbar_badge.png", false},
};


} // namespace

MainToolbar::MainToolbar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("工具条1"));
    setAccessibleName(QStringLiteral("工具条1"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(kIconSize, kIconSize));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFont(UiFont(13));

    // `next` is the bar position to fill. The table must stay in ascending command order: after
    // GridDraw (5) it is 6, so About (9) first gets separators at 6, 7 and 8, and the loop after
    // the table adds the last one at 10.
    int next = 0;
    for (const EntryDesign& entry : kEntries) {
        const int index = static_cast<int>(entry.command);
        while (next < index) {
            addSeparator();
            ++next;
        }
        QToolButton* button = nullptr;
        if (entry.dropDown) {
            auto* dropDown = new DropDownToolButton(this);
            connect(dropDown, &DropDownToolButton::arrowClicked, this,
                    [this, c = entry.command] { emit arrowClicked(c); });
            button = dropDown;
        } else {
            button = new QToolButton(this);
        }
        button->setText(QString::fromUtf8(entry.text));
        button->setObjectName(QStringLiteral("工具条1_") + QString::number(index));
        button->setIcon(QIcon(QPixmap::fromImage(BuiltinImage(entry.picture))));
        button->setIconSize(QSize(kIconSize, kIconSize));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, c = entry.command] { emit commandClicked(c); });
        addWidget(button);
        // Separator positions are never assigned and stay null, which is how isSeparator()
        // recognises them.
        buttons_[index] = button;
        ++next;
    }
    while (next < kEntryCount) {
        addSeparator();
        ++next;
    }
    // The buttons fill the toolbar's height: no frame margins around them.
    if (QLayout* row = layout()) {
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
    }
}

QToolButton* MainToolbar::button(int index) const
{
    return index >= 0 && index < kEntryCount ? buttons_[index] : nullptr;
}

bool MainToolbar::isSeparator(int index) const
{
    // An index outside 0..10 gives false here and null from button(), so false alone does not
    // prove there is a button.
    return index >= 0 && index < kEntryCount && !buttons_[index];
}

} // namespace xl
