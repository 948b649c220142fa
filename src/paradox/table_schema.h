#pragma once
// Checks of column and index definitions before a table takes them.

#include <string>
#include <vector>

#include "paradox/paradox.h"

namespace travesa::paradox {

// Longest column name a header stores.
inline constexpr std::size_t kMaxFieldNameLength = 25;

// Throws Error naming `table` for a column whose name is empty, too long or
// already taken (without regard to case) in `existing` or among `added`.
void CheckNewFields(const std::vector<FieldDef>& existing, const std::vector<FieldDef>& added,
                    const std::string& table);

// Throws Error naming `table` for an index over an unknown column, a
// secondary index without a name or with a taken one, or a primary index
// that does not cover the leading columns in order.
void CheckIndex(const std::vector<FieldDef>& fields, const std::vector<IndexDef>& existing,
                const IndexDef& index, const std::string& table);

// Position of a column by name, without regard to case; -1 when absent.
int FindField(const std::vector<FieldDef>& fields, const std::string& name);

}  // namespace travesa::paradox
