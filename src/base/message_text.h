#pragma once
// The one way a layer's message texts are filled in. Each layer keeps its
// texts in its messages.h as patterns in which "%s" stands for a name (or a
// number written out), and fills them here.

#include <initializer_list>
#include <string>
#include <string_view>

namespace travesa::base {

// `pattern` with its first "%s" replaced by `name`.
std::string WithName(std::string_view pattern, std::string_view name);

// `pattern` with each "%s" replaced by the next of `names`, in order. A
// "%s" inside a name stays as it is; a "%s" left without a name too.
std::string WithNames(std::string_view pattern, std::initializer_list<std::string_view> names);

}  // namespace travesa::base
