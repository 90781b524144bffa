#include "kit/stage_command.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QVariant>

namespace xl {

namespace {

constexpr const char* kCommandProperty = "xlCommand";

QAction* Attached(QObject* control)
{
    return qobject_cast<QAction*>(control->property(kCommandProperty).value<QObject*>());
}

void Attach(QObject* control, QAction* action)
{
    control->setProperty(kCommandProperty, QVariant::fromValue(static_cast<QObject*>(action)));
}

// The view's text and state as the command's.
void Follow(QAbstractButton* view, QAction* command)
{
    const QString text = command->text();
    if (!text.isEmpty() && view->text() != text) {
        view->setText(text);
        view->setAccessibleName(text);
    }
    view->setEnabled(command->isEnabled());
    if (command->isCheckable() != view->isCheckable())
        view->setCheckable(command->isCheckable());
}

// The view checked as the command is. Only when the command was turned: a
// view turned by a click tells the command after the view's own handlers
// ran, and a change of text meanwhile must not turn it back.
void FollowChecked(QAbstractButton* view, QAction* command)
{
    if (command->isCheckable() && view->isChecked() != command->isChecked()) {
        view->setChecked(command->isChecked());
        // A view whose own handler refused the state (and set it back with
        // its signals blocked) tells the command, so every view agrees.
        if (view->isChecked() != command->isChecked())
            command->setChecked(view->isChecked());
    }
}

} // namespace

QAction* CommandOf(QAbstractButton* control)
{
    if (QAction* known = Attached(control))
        return known;
    auto* command = new QAction(control->text(), control);
    command->setObjectName(control->objectName());
    command->setCheckable(control->isCheckable());
    command->setChecked(control->isChecked());
    command->setEnabled(control->isEnabled());
    Attach(control, command);
    ShowCommand(control, command);
    return command;
}

void ShowCommand(QAbstractButton* view, QAction* command)
{
    Follow(view, command);
    FollowChecked(view, command);
    QObject::connect(command, &QAction::changed, view, [view, command] { Follow(view, command); });
    QObject::connect(command, &QAction::toggled, view, [view, command] { FollowChecked(view, command); });
    QObject::connect(view, &QAbstractButton::clicked, command, [view, command] {
        if (!command->isCheckable())
            command->trigger();
        else if (command->isChecked() != view->isChecked())
            command->setChecked(view->isChecked());
    });
    // A switch set by the window's own code, not only by a click.
    QObject::connect(view, &QAbstractButton::toggled, command, [view, command] {
        if (command->isCheckable() && command->isChecked() != view->isChecked())
            command->setChecked(view->isChecked());
    });
}

QAction* ChoiceOf(QComboBox* box)
{
    if (QAction* known = Attached(box))
        return known;
    auto* choice = new QAction(box);
    choice->setObjectName(box->objectName());
    Attach(box, choice);
    QObject::connect(box, &QComboBox::activated, choice, &QAction::trigger);
    return choice;
}

} // namespace xl
