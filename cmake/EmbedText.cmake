# Turns a text file into a C++ source that returns its bytes unchanged:
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DFUNCTION=<name> -P EmbedText.cmake
# The source defines `std::string_view <FUNCTION>()`. The bytes go into an
# array of numbers rather than a string literal, so no character of the text
# (quotes, backslashes, a raw-string delimiter) can break the generated code.
foreach(var INPUT OUTPUT FUNCTION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedText.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Twenty bytes a line keeps the generated file readable in a diff or an error.
string(REPEAT "0x..," 20 twenty)
string(REGEX REPLACE "(${twenty})" "\\1\n  " bytes "${bytes}")

get_filename_component(input_name "${INPUT}" NAME)
set(content "// Generated from ${input_name} at build time; edit that file instead.
#include <cstddef>
#include <string_view>

namespace {
const unsigned char kBytes[${size} + 1] = {
  ${bytes}0x00};
}  // namespace

std::string_view ${FUNCTION}() {
  return std::string_view(reinterpret_cast<const char*>(kBytes), ${size});
}
")

# Writing only on change keeps the object file when the text is unchanged.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
