# Lays out the default program folder beside the executable, as the program
# itself completes a program folder at start: missing folders and files are
# created, an existing file is never replaced (a user's edit of a default
# survives every build).
#   cmake -DSOURCE=<resources/home> -DDEST=<bin folder> -P LayOutHome.cmake
foreach(var SOURCE DEST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "LayOutHome.cmake needs -D${var}=...")
  endif()
endforeach()

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${SOURCE}/*")
list(SORT entries)
foreach(entry IN LISTS entries)
  get_filename_component(name "${entry}" NAME)
  if(name STREQUAL ".keep")
    continue()
  endif()
  set(target "${DEST}/${entry}")
  if(IS_DIRECTORY "${SOURCE}/${entry}")
    if(NOT EXISTS "${target}")
      file(MAKE_DIRECTORY "${target}")
    endif()
  elseif(NOT EXISTS "${target}" AND NOT IS_SYMLINK "${target}")
    file(COPY_FILE "${SOURCE}/${entry}" "${target}")
  endif()
endforeach()
