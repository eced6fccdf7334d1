# The Debian package: everything cmake --install puts in place, in one .deb
# (cmake --workflow --preset deb, or cpack -G DEB in any configured tree).
#
# The package installs where the tree was configured to install (/usr for
# the deb preset), since the manual pages name the files there.
# Dependencies on shared libraries are worked out from the binaries by
# dpkg-shlibdeps; what the binaries do not show is added by hand below.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drape)
set(CPACK_PACKAGE_VERSION ${DRAPE_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# The package's maintainer is whoever builds it: -D DRAPE_PACKAGE_MAINTAINER,
# or else DEBFULLNAME (or NAME) and DEBEMAIL (or EMAIL), as Debian's own tools
# take them. Without any, the project's own address, in a domain kept for
# examples, so that it can never be somebody else's by mistake: set DEBEMAIL
# before building a package to hand on.
set(DRAPE_PACKAGE_MAINTAINER "" CACHE STRING
  "The Debian package's Maintainer field, Name <address>; empty: from DEBFULLNAME and DEBEMAIL")
set(maintainer_email "$ENV{DEBEMAIL}")
if(maintainer_email STREQUAL "")
  set(maintainer_email "$ENV{EMAIL}")
endif()
set(maintainer_name "$ENV{DEBFULLNAME}")
if(maintainer_name STREQUAL "")
  set(maintainer_name "$ENV{NAME}")
endif()
if(NOT DRAPE_PACKAGE_MAINTAINER STREQUAL "")
  set(maintainer "${DRAPE_PACKAGE_MAINTAINER}")
elseif(maintainer_email MATCHES "<")
  set(maintainer "${maintainer_email}")
elseif(NOT maintainer_email STREQUAL "")
  if(maintainer_name STREQUAL "")
    set(maintainer_name "drape")
  endif()
  set(maintainer "${maintainer_name} <${maintainer_email}>")
else()
  set(maintainer "drape developers <drape@example.org>")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")

set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive cloth simulations for the desktop")
# The summary above is the Description's first line; this is the rest, with
# a line for each program from its summary in programs.toml (indented, so
# that package tools show those lines as they are).
set(program_lines "")
foreach(program IN LISTS DRAPE_PROGRAMS)
  string(APPEND program_lines " ${program}: ${DRAPE_PROGRAM_SUMMARY_${program}}\n")
endforeach()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Small programs in which a square sheet of cloth, a grid
of point masses joined by springs, moves in real time, drawn with OpenGL.
The keyboard flies the camera, moves the ball or drags nodes, holds or
releases the pins and resets the cloth.
.
${program_lines}.
drape-capture draws pictures and animations of any of them with no
display.")

set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Needed at run time but loaded by name, so no binary shows them:
#  - libGL, the GLX library through which SDL makes a GL context on X11
#    (the binaries link only GLVND's libOpenGL for the GL calls);
#  - Mesa's GL drivers, which libGL loads (the software renderer included);
#  - EGL, which SDL's offscreen driver loads for drape-capture.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri, libegl1")
# The X core fonts, with which SDL's X11 message box draws the start
# question's text, are only recommended: the X server that shows the box
# may be another machine's, and without them the program says on standard
# error that the box cannot be shown and goes on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base")

include(CPack)
