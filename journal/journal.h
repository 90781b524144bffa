#pragma once
// The crash-safe results journal: while a draw window is open, every result
// line it logs is written to a journal file under RunDirectory and flushed to
// disk before the line shows on screen. A normal close removes the journal; a
// journal left behind by a crash is offered at the next start.
#include "runtime/text.h"

#include <QString>

#include <memory>

namespace xl {

enum class DrawKind { Wheel, Roster, Grid };

class ResultsJournal {
public:
    explicit ResultsJournal(DrawKind kind);
    ~ResultsJournal();   // does not remove the file: only Finish() does
    ResultsJournal(const ResultsJournal&) = delete;
    ResultsJournal& operator=(const ResultsJournal&) = delete;

    // Appends the result text (one or more "\r\n"-ended lines) durably.
    // Returns false when it could not be written.
    bool Append(const Text& lines);
    // The window closed normally (saved or declined): the journal ends.
    void Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// At start-up: offers the results of every interrupted draw found (shows
// them, saves them to that draw's desktop file on request, or discards them).
void RecoverInterruptedDraws();

} // namespace xl
