#pragma once
// A dialog template built in memory, for the small dialogs of our own:
// a modal frame with the message-box font, and its items in dialog units.

#include <windows.h>

#include <string>
#include <vector>

namespace travesa::platform::native_ui {

// The predefined classes of dialog items, by atom.
inline constexpr WORD kButtonAtom = 0x0080;
inline constexpr WORD kEditAtom = 0x0081;
inline constexpr WORD kStaticAtom = 0x0082;

class DialogTemplate {
 public:
  // `extra_style` adds to the frame's (WS_THICKFRAME for one the user sizes).
  DialogTemplate(const std::string& caption, short width, short height, DWORD extra_style = 0);
  // An item of a predefined class; it is visible and a child.
  void Add(WORD class_atom, DWORD style, short x, short y, short width, short height, int id,
           const std::string& text);
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Append(const void* data, std::size_t bytes);
  void AppendText(const std::string& utf8);
  void AlignToDword();

  std::vector<WORD> words_;
  std::size_t count_offset_ = 0;  // of the item count, in words
};

}  // namespace travesa::platform::native_ui
