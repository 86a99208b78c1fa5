# Turns the default program folder into a C++ source, so that the program can
# complete any program folder without the files beside it:
#   cmake -DSOURCE=<resources/home> -DOUTPUT=<file.cpp> -P EmbedHome.cmake
# The source defines HomeDefaults() (see src/core/folders.h): every folder,
# then its files with their bytes, sorted by path. A ".keep" file only makes
# git keep an empty folder and is no default of its own.
foreach(var SOURCE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedHome.cmake needs -D${var}=...")
  endif()
endforeach()

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${SOURCE}/*")
list(SORT entries)

set(arrays "")
set(table "")
set(index 0)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE}/${entry}")
    string(APPEND table "    {\"${entry}/\", {}},\n")
    continue()
  endif()
  get_filename_component(name "${entry}" NAME)
  if(name STREQUAL ".keep")
    continue()
  endif()
  file(READ "${SOURCE}/${entry}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x..," 20 twenty)
  string(REGEX REPLACE "(${twenty})" "\\1\n  " bytes "${bytes}")
  string(APPEND arrays "const unsigned char kFile${index}[${size} + 1] = {\n  ${bytes}0x00};\n")
  string(APPEND table "    {\"${entry}\", {reinterpret_cast<const char*>(kFile${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(content "// Generated from resources/home at build time; edit the files there instead.
#include \"core/folders.h\"

namespace {
${arrays}
const HomeDefault kDefaults[] = {
${table}};
}  // namespace

std::span<const HomeDefault> HomeDefaults() { return kDefaults; }
")

# Writing only on change keeps the object file when nothing changed.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
