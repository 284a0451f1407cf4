# `cpack -G DEB` in a build folder makes the Debian package of what `cmake --install` installs.
set(KES_PACKAGE_MAINTAINER "The Kestrelion developers <maintainers@kestrelion.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrelion)
set(CPACK_PACKAGE_VENDOR "The Kestrelion developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "schematic editor for electric circuits that extracts their node equations")
# Lines of a Debian description stay under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrelion draws electric circuits from resistors, inductors, capacitors,\n\
DC, sine, impulse and formula sources, diodes and transistors, and writes\n\
their node equations in the Laplace domain or a DC analysis, as a symbolic\n\
script for MATLAB, GNU Octave or SymPy, an equation list and their exact\n\
solution. kestrelion-cli does the same from the command line.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/COPYING)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KES_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt 6, FLINT, GMP, the C++ runtime) come from dpkg-shlibdeps;
# Qt loads its platform plugins at run time, which no link reveals.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(KES_BUILD_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
# The drawing asks for Arial, which fontconfig replaces with its metric twin Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "octave-symbolic, python3-sympy, ngspice")

# Debian wants a changelog beside the copyright file, compressed like the man pages.
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/changelog.in
               ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
if(KES_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
    COMMAND ${KES_GZIP} -9nkf ${CMAKE_BINARY_DIR}/package/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/package/changelog)
  add_custom_target(kes_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION share/doc/kestrelion)
else()
  install(FILES ${CMAKE_BINARY_DIR}/package/changelog DESTINATION share/doc/kestrelion)
endif()

include(CPack)
