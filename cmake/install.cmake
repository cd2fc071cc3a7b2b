# What `cmake --install` puts where (GNU layout under the prefix, as a Debian program), and the
# Debian package CPack makes of the same files (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

install(TARGETS teb tav zor-pcl2pdf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZOR_MANUALS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# bash-completion loads a completion by the command's name: the one file under each name.
foreach(program teb tav zor-pcl2pdf)
  install(FILES ${CMAKE_SOURCE_DIR}/completion/zor.bash
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME ${program})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zor developers <zor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "form designer (teb) and name list that merge-prints forms (tav)")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "teb draws printable forms on a grid of code page 437 characters; tav keeps a name and\n"
    "address list and merge-prints the forms for a range of names, on a LaserJet, a plain\n"
    "printer or into PDF files. zor-pcl2pdf turns a saved print file into a PDF.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries' packages are read off the programs by dpkg-shlibdeps (dpkg-dev); the font is
# opened through fontconfig at run time, so no library names it, and so is libcups
# (cups_library.h), which the programs open when they first print to an IPP printer.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl and libxml2 are opened at run time too (the sync, curl_library.h), and so are cairo
# and fontconfig (the first PDF, graphics_libraries.h), so they are named by hand.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-urw-base35, libcups2, libcurl4, libxml2, libcairo2, libfontconfig1")
set(CPACK_STRIP_FILES ON)
include(CPack)
