# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in the build folder makes an installable Debian package.
set(CPACK_PACKAGE_NAME "rezizeza-import")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Rezizeza-Import")
set(CPACK_PACKAGE_CONTACT "Rezizeza-Import <rezizeza-import@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Convert address lists into the Brelvan recipient list REZIZEZA.TAB")
set(CPACK_PACKAGE_DESCRIPTION
"Reads address lists exported as CSV or similar delimited text in one of six
encodings, shows every line split into numbered columns and writes
REZIZEZA.TAB, the recipient list the home-banking program Brelvan imports.
Includes the desktop program rezizeza-import (German user interface) and the
command-line converter rezizeza-convert.")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The account check loads the bank data that the library's package installs beside it; the
# shared-library scan finds the package already, naming it keeps it when the scan changes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libktoblzcheck1v5 | libktoblzcheck1t64")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR "DEB")
# A cross build's package is for the processor it was built for, named as Debian names it.
if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE)
  execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
