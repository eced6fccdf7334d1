# cmake -D MANIFEST=install_manifest.txt -D OWN_DIRECTORY=dir -P uninstall.cmake
#
# Removes every file and link that the last cmake --install put in place, as
# its manifest lists them, then the project's own directory OWN_DIRECTORY if
# it is left empty. The manifest leaves DESTDIR out of its paths: give the
# same DESTDIR as to the install.
# Directories shared with other software (bin, share/applications, the icon
# theme's) stay. Says what it removed; a file already gone is no error.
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

set(own "$ENV{DESTDIR}${OWN_DIRECTORY}")
if(IS_DIRECTORY "${own}")
  file(GLOB left "${own}/*")
  if(NOT left)
    message(STATUS "Removing ${own}")
    file(REMOVE_RECURSE "${own}")
  endif()
endif()
