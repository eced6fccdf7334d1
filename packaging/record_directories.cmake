# Run first by every install (install(SCRIPT)), with
#   DRAPE_INSTALL_DIRS  the directories the install puts files in, relative
#                       to the prefix or absolute
#   DRAPE_CREATED_DIRS  the file that keeps the record
# Records every one of those directories, and every directory above them,
# that does not exist yet: the install is about to create them, and the
# uninstall (uninstall.cmake) removes them again once they are empty. A
# directory that was there before the install is never recorded, so it is
# never removed.
#
# A record line is DESTDIR, a tab and the directory as installed (DESTDIR
# left out, as in install_manifest.txt): installs into different DESTDIRs
# keep their records apart. Directories an earlier install created that are
# still there stay recorded.

set(destdir "$ENV{DESTDIR}")
set(records)
if(EXISTS "${DRAPE_CREATED_DIRS}")
  file(STRINGS "${DRAPE_CREATED_DIRS}" earlier)
  foreach(line IN LISTS earlier)
    string(FIND "${line}" "\t" tab)
    string(SUBSTRING "${line}" 0 ${tab} line_destdir)
    math(EXPR start "${tab} + 1")
    string(SUBSTRING "${line}" ${start} -1 directory)
    if(NOT line_destdir STREQUAL destdir OR IS_DIRECTORY "${destdir}${directory}")
      list(APPEND records "${line}")
    endif()
  endforeach()
endif()

foreach(directory IN LISTS DRAPE_INSTALL_DIRS)
  cmake_path(ABSOLUTE_PATH directory BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
  string(REGEX REPLACE "/$" "" directory "${directory}")
  while(NOT directory STREQUAL "" AND NOT IS_DIRECTORY "${destdir}${directory}")
    list(APPEND records "${destdir}\t${directory}")
    cmake_path(GET directory PARENT_PATH directory)
    if(directory STREQUAL "/")
      break()
    endif()
  endwhile()
endforeach()

list(REMOVE_DUPLICATES records)
list(JOIN records "\n" text)
file(WRITE "${DRAPE_CREATED_DIRS}" "${text}\n")
