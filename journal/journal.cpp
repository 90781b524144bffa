#include "journal/journal.h"

// Placeholder until the journal lands: results are kept only on screen.
namespace xl {

struct ResultsJournal::Impl {};

ResultsJournal::ResultsJournal(DrawKind) : impl_(std::make_unique<Impl>()) {}
ResultsJournal::~ResultsJournal() = default;
bool ResultsJournal::Append(const Text&) { return true; }
void ResultsJournal::Finish() {}
void RecoverInterruptedDraws() {}

} // namespace xl
