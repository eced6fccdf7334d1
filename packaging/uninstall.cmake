# cmake -D MANIFEST=install_manifest.txt -D CREATED_DIRS=install_directories.txt -P uninstall.cmake
#
# Removes every file and link that the last cmake --install put in place, as
# its manifest lists them, then every directory that the installs into this
# DESTDIR created (record_directories.cmake recorded them) and that is left
# empty, deepest first. A directory that was there before the install, or
# that holds anything else, stays. The manifest leaves DESTDIR out of its
# paths: give the same DESTDIR as to the install.
# Says what it removed; a file already gone is no error.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "No ${MANIFEST}: nothing has been installed from this build tree.")
endif()

file(STRINGS "${MANIFEST}" installed)
foreach(listed IN LISTS installed)
  set(path "$ENV{DESTDIR}${listed}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
      message(FATAL_ERROR "Could not remove ${path}")
    endif()
  endif()
endforeach()

if(NOT EXISTS "${CREATED_DIRS}")
  return()
endif()
set(destdir "$ENV{DESTDIR}")
file(STRINGS "${CREATED_DIRS}" records)
set(ours)
set(kept)
foreach(line IN LISTS records)
  string(FIND "${line}" "\t" tab)
  string(SUBSTRING "${line}" 0 ${tab} line_destdir)
  math(EXPR start "${tab} + 1")
  string(SUBSTRING "${line}" ${start} -1 directory)
  if(line_destdir STREQUAL destdir)
    list(APPEND ours "${directory}")
  else()
    list(APPEND kept "${line}")
  endif()
endforeach()

# Deepest first: a directory is empty only once those below it have gone.
list(SORT ours ORDER DESCENDING)
foreach(directory IN LISTS ours)
  set(path "${destdir}${directory}")
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    file(GLOB left LIST_DIRECTORIES true "${path}/*" "${path}/.*")
    if(NOT left)
      message(STATUS "Removing ${path}")
      file(REMOVE_RECURSE "${path}")
    else()
      # Not empty: still the install's, for a later uninstall.
      list(APPEND kept "${destdir}\t${directory}")
    endif()
  endif()
endforeach()
list(JOIN kept "\n" text)
if(text STREQUAL "")
  file(REMOVE "${CREATED_DIRS}")
else()
  file(WRITE "${CREATED_DIRS}" "${text}\n")
endif()
