#include "archive/entry_ledger.h"

#include "archive/errors.h"
#include "archive/messages.h"
#include "base/ascii.h"
#include "base/message_text.h"

namespace travesa::archive {

void EntryLedger::Admit(const FileEntry& entry) {
  if (++entries_ > bound_.entries) throw Error(messages::kTooManyEntries);
  // Names are stored as Windows names, which ignore case: two that differ
  // only in case would unpack into one file.
  if (!folded_names_.insert(base::AsciiUppered(entry.Name)).second)
    throw Error(base::WithName(messages::kRepeatedName, entry.Name));
  if (entry.Size > bound_.per_entry) throw Error(base::WithName(messages::kEntryTooLarge, entry.Name));
  declared_total_ += entry.Size;
  if (declared_total_ > bound_.total) throw Error(base::WithName(messages::kContentTooLarge, entry.Name));
}

}  // namespace travesa::archive
