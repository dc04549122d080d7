#pragma once

// Text put into the XML files the commands write: a preview's drawing (SVG) and a Qt Designer
// form (.ui). Names and settings come from files people edit, and must neither change the
// document's structure nor make it a file no XML reader takes.

#include <string>
#include <string_view>

namespace fitwell::cli {

// What becomes of a character XML cannot hold: a C0 control character, U+FFFE or U+FFFF.
enum class XmlForbidden {
  // Text that is stored and read back, such as a .ui's settings: refused, so that nothing is
  // lost on the way. Tab and line feed are text there, and kept.
  Refuse,
  // Text that is only drawn, such as an SVG's names: U+FFFE and U+FFFF become the replacement
  // character U+FFFD, and control characters are left out.
  Replace,
};

// text with &, <, >, " and ' written as entities, for character data and attribute values alike.
// With XmlForbidden::Refuse, raises InvalidFileError naming the first character XML cannot hold
// ("holds U+001B, a character XML cannot hold"), for the caller to say where it was.
std::string XmlEscaped(std::string_view text, XmlForbidden forbidden);

}  // namespace fitwell::cli
